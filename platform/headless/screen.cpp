// Drawing on the headless backend: every call is recorded, nothing is rasterised.
#include <algorithm>
#include <string>

#include "platform/draw.h"
#include "platform/headless/state.h"
#include "platform/log.h"

namespace tavolen::platform {
namespace headless {

int PresentCount() { return State().presents; }
const DrawList& LastPresented() { return State().presented; }
const DrawList& Pending() { return State().pending; }

// A handle is the index of its path in the list. If a path was loaded twice, the first handle is
// returned.
int PictureHandle(const char* path) {
  const auto& pictures = State().pictures;
  const auto found = std::find(pictures.begin(), pictures.end(), path);
  return found == pictures.end() ? -1 : static_cast<int>(found - pictures.begin());
}

}  // namespace headless

using headless::State;

// Packs the colour as 0xRRGGBB: (255, 128, 0) gives 0xFF8000. Only the low eight bits of each part
// count, so 256 becomes 0.
Colour ColourOf(int red, int green, int blue) {
  return static_cast<Colour>((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

int ClearScreen() {
  if (State().options.clearFails) return -1;
  State().pending.AddClear();
  return 0;
}

int Present() {
  headless::BackendState& state = State();
  // The frame is copied and the counter raised before the hook runs, so the hook finds the
  // finished frame in LastPresented, and whatever it draws belongs to the next one.
  state.presented = state.pending;
  state.pending.Reset();
  ++state.presents;
  if (state.hooks.afterPresent) state.hooks.afterPresent(state.presents);
  return 0;
}

// A failed load uses up no handle: if the first picture is missing, the second gets 0. Loading a
// path again adds a new handle.
int LoadPicture(const char* path) {
  headless::BackendState& state = State();
  state.kitCalls.push_back(std::string("LoadPicture ") + path);
  const auto& missing = state.options.missingPictures;
  if (std::find(missing.begin(), missing.end(), path) != missing.end()) {
    LogMissingPicture(path);
    return -1;
  }
  state.pictures.emplace_back(path);
  return static_cast<int>(state.pictures.size()) - 1;
}

void DrawPicture(int x, int y, int handle) {
  // A picture that failed to load has handle -1; drawing it leaves no trace in the recorded frame.
  if (handle < 0) return;
  State().pending.AddPicture(x, y, handle);
}

void DrawPictureStretched(int left, int top, int right, int bottom, int handle) {
  if (handle < 0) return;
  State().pending.AddStretched(left, top, right, bottom, handle);
}

// The size holds across frames until it is set again or Reset restores 16; DrawText stores the
// value current at its call.
void SetFontSize(int size) { State().fontSize = size; }

void DrawText(int x, int y, const char* text, Colour colour) {
  State().pending.AddText(x, y, text, State().fontSize, colour);
}

}  // namespace tavolen::platform
