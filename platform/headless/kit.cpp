// Life cycle, input and questions of the headless backend.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/headless/state.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/tcp.h"

namespace tavolen::platform {
namespace headless {

namespace {

// Kept outside BackendState so that Reset leaves the count alone, and atomic because a helper
// thread may call WakePump while the test reads it.
std::atomic<int> wakes{0};

}  // namespace

int WakeCount() { return wakes.load(); }

// Built on first use, so the order in which source files initialise their statics doesn't matter.
// The fields themselves have no lock.
BackendState& State() {
  static BackendState state;
  return state;
}

// The fields are overwritten in place, so references a test got earlier from Input or GetHooks
// stay valid and see the emptied values.
void Reset(const Options& options) {
  BackendState& state = State();
  state.options = options;
  state.input = InputState{};
  state.hooks = Hooks{};
  state.started = false;
  state.windowClosed = false;
  state.fontSize = 16;
  state.presents = 0;
  state.waitForKeyCalls = 0;
  state.pending.Reset();
  state.presented.Reset();
  state.pictures.clear();
  state.kitCalls.clear();
  state.questions.clear();
  // With room reserved, a reference into Questions() survives later questions until more than 4096
  // have been asked.
  state.questions.reserve(4096);
  // The news sits in a slot outside BackendState, so it has to be dropped separately or the next
  // test would receive it.
  ForgetPortMappingNews();
}

InputState& Input() { return State().input; }
Hooks& GetHooks() { return State().hooks; }
void CloseWindow() { State().windowClosed = true; }
int WaitForKeyCount() { return State().waitForKeyCalls; }
const std::vector<std::string>& KitCalls() { return State().kitCalls; }
const std::vector<Question>& Questions() { return State().questions; }

}  // namespace headless

using headless::State;

void ChooseWindowedMode(int) { State().kitCalls.emplace_back("ChooseWindowedMode"); }

void SetWindowTitle(const char* title) { State().kitCalls.push_back(std::string("SetWindowTitle ") + title); }

// The call is listed and the log begun before the scripted failure is checked, so a failed start
// leaves both for the test to read.
int StartKit() {
  headless::BackendState& state = State();
  state.kitCalls.emplace_back("StartKit");
  OpenLog(state.options.logToFile ? "Log.txt" : nullptr);
  if (state.options.startFails) return -1;
  state.started = true;
  return 0;
}

// Succeeds only between a successful StartKit and the next ShutdownKit or Reset.
int SelectBackScreen() {
  State().kitCalls.emplace_back("SelectBackScreen");
  return State().started && !State().options.backScreenFails ? 0 : -1;
}

int SetScreenMode(int width, int height, int, int) {
  State().kitCalls.push_back("SetScreenMode " + std::to_string(width) + "x" + std::to_string(height));
  return 0;
}

void ShowMouseCursor(int) { State().kitCalls.emplace_back("ShowMouseCursor"); }

int ProcessMessage() {
  // The hook runs before the closed flag is read, so a CloseWindow made inside it is reported by
  // this same call.
  if (State().hooks.pump) State().hooks.pump();
  ServiceNetwork();
  return State().windowClosed ? 1 : 0;
}

// The headless pump never sleeps; a wake is only counted.
void WakePump() { headless::wakes.fetch_add(1); }

// Clearing started makes SelectBackScreen fail until the next StartKit. Pictures, recorded frames
// and call lists are kept, so a test can inspect them afterwards.
void ShutdownKit() {
  State().kitCalls.emplace_back("ShutdownKit");
  CloseAllNetWork();
  State().started = false;
}

int CheckKey(int scanCode) {
  // Keeps the index inside the 256 entries; a code outside them reads as not held.
  if (scanCode < 0 || scanCode > 255) return 0;
  return State().input.keys[static_cast<unsigned>(scanCode)];
}

int GetMouseButtons() { return State().input.mouseButtons; }

void GetMousePosition(int* x, int* y) {
  *x = State().input.mouseX;
  *y = State().input.mouseY;
}

int WaitForKey() {
  headless::BackendState& state = State();
  ++state.waitForKeyCalls;
  // The flag is tested on both sides of the hook: a window already closed skips the hook, and one
  // closed by the hook still yields -1.
  if (state.windowClosed) return -1;
  if (state.hooks.waitForKey) state.hooks.waitForKey();
  return state.windowClosed ? -1 : 0;
}

int AskQuestion(const char* caption, const char* text, Buttons buttons) {
  headless::BackendState& state = State();
  headless::Question asked;
  // Copying at most size - 1 bytes into zero-filled arrays keeps the final zero: a caption of 70
  // bytes is stored as its first 63. The answer hook still gets the full texts.
  std::strncpy(asked.caption.data(), caption, asked.caption.size() - 1);
  std::strncpy(asked.text.data(), text, asked.text.size() - 1);
  asked.buttons = buttons;
  asked.frame = state.presents;
  // Recorded before anything can return, so questions asked after the window closed are listed
  // too, and the answer hook already finds its own question in Questions().
  state.questions.push_back(asked);
  if (state.windowClosed) return 0;
  if (state.hooks.answer) return state.hooks.answer(caption, text, buttons);
  return buttons == Buttons::Ok ? kIdOk : kIdNo;
}

}  // namespace tavolen::platform
