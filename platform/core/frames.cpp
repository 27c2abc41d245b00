/*
 * Gathers a frame's draw calls in one of two lists and, at Present, replays them only when the
 * window may need it. The pending list is compared with the last one drawn; an equal list that
 * starts from scratch, in a window not marked covered, only raises the repeat count. Otherwise it
 * is replayed onto the back screen and shown. Both paths end by emptying the pending list and
 * waiting on the pacer, so skipped frames are paced too.
 */
#include "platform/core/frames.h"

#include <utility>

#include "platform/core/back_screen.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/os.h"
#include "platform/core/window_state.h"
#include "platform/draw.h"
#include "platform/log.h"

namespace tavolen::platform::core {
namespace {

DrawList listA;
DrawList listB;
DrawList* pending = &listA;
DrawList* presented = &listB;
FramePacer pacer;
int repeatedPresents = 0;
long long presentsSoFar = 0;
bool windowCovered = false;
bool firstFrameShown = false;
bool overflowLogged = false;

// Result: true when replaying the calls over their own result changes no pixel: they begin with a
// clear (or there are none), so nothing left from before shows through.
bool StartsFromScratch(const DrawList& calls) {
  return calls.Count() == 0 || calls[0].kind == DrawKind::Clear;
}

void NoteFirstFrame() {
  if (firstFrameShown) return;
  firstFrameShown = true;
  LogLine("first frame presented at %lld us", static_cast<long long>(os::WallClockMicroseconds()));
}

void NoteOverflow(const DrawList& calls) {
  if (calls.Dropped() == 0 || overflowLogged) return;
  overflowLogged = true;
  LogLine("a frame had more than %d draw calls; %d were not drawn", DrawList::kCapacity, calls.Dropped());
}

}  // namespace

void ResetFrames() {
  listA.Reset();
  listB.Reset();
  pacer.Reset();
  repeatedPresents = 0;
  windowCovered = false;
  firstFrameShown = false;
  overflowLogged = false;
}

DrawList& PendingCalls() {
  return *pending;
}

void MarkWindowCovered() {
  windowCovered = true;
}

void NoteInput() {
  repeatedPresents = 0;
}

int RepeatedPresents() {
  return repeatedPresents;
}

long long PresentsSoFar() {
  return presentsSoFar;
}

}  // namespace tavolen::platform::core

namespace tavolen::platform {

int Present() {
  using namespace core;
  if (!WindowOpen()) return -1;
  const bool repeat = pending->SameAs(*presented) && StartsFromScratch(*pending);
  bool shown = true;
  if (repeat && !windowCovered) {
    ++repeatedPresents;
  } else {
    repeatedPresents = 0;
    NoteOverflow(*pending);
    ReplayCalls(*pending);
    shown = os::ShowBackScreen();
    windowCovered = false;
    // The list just drawn becomes the next comparison, and the older one is emptied below for new
    // calls. A repeat skips the swap, so `presented` still matches the back screen.
    std::swap(pending, presented);
    NoteFirstFrame();
  }
  pending->Reset();
  ++presentsSoFar;
  pacer.Wait();
  return shown ? 0 : -1;
}

}  // namespace tavolen::platform
