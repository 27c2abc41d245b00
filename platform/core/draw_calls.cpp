// The drawing calls only record what to draw; Present draws it. Nothing here allocates.
#include <algorithm>

#include "platform/core/frames.h"
#include "platform/core/text_atlas.h"
#include "platform/core/window_state.h"
#include "platform/draw.h"

namespace tavolen::platform {
namespace {

int fontSize = 16;

// Result: true once the kit has started (drawing before that records nothing).
bool Drawable() {
  return core::WindowOpen();
}

}  // namespace

Colour ColourOf(int red, int green, int blue) {
  const auto channel = [](int value) { return static_cast<Colour>(std::clamp(value, 0, 255)); };
  return (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

int ClearScreen() {
  if (!Drawable()) return -1;
  // Whatever was drawn before the clear cannot show, so the frame starts here.
  DrawList& calls = core::PendingCalls();
  calls.Reset();
  calls.AddClear();
  return 0;
}

void DrawPicture(int x, int y, int handle) {
  if (!Drawable() || handle < 0) return;
  core::PendingCalls().AddPicture(x, y, handle);
}

void DrawPictureStretched(int left, int top, int right, int bottom, int handle) {
  if (!Drawable() || handle < 0) return;
  core::PendingCalls().AddStretched(left, top, right, bottom, handle);
}

void SetFontSize(int size) {
  fontSize = core::NearestFontSize(size);
}

void DrawText(int x, int y, const char* text, Colour colour) {
  if (!Drawable() || text == nullptr) return;
  core::PendingCalls().AddText(x, y, text, fontSize, colour);
}

}  // namespace tavolen::platform

namespace tavolen::platform::core {

void ResetFontSize() {
  fontSize = 16;
}

}  // namespace tavolen::platform::core
