/*
 * Turns recorded draw calls into pixels on one shared image, choosing the drawing routine by each
 * call's kind. List order matters, because later calls paint over earlier ones. StartBackScreen
 * has to succeed first: until then, and again after StopBackScreen, the image has null pixels and
 * ReplayCalls does nothing.
 */
#include "platform/core/back_screen.h"

#include "platform/core/os.h"
#include "platform/core/pictures.h"
#include "platform/core/text_atlas.h"

namespace tavolen::platform::core {
namespace {

constexpr Rect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

Image screen;

void Replay(const DrawCall& call) {
  switch (call.kind) {
    case DrawKind::Clear:
      FillRect(screen, kWholeScreen, 0);
      break;
    case DrawKind::Picture:
      BlitPicture(call.handle, call.x, call.y, screen);
      break;
    case DrawKind::Stretched:
      BlitPictureStretched(call.handle, call.x, call.y, call.right, call.bottom, screen);
      break;
    case DrawKind::Text:
      DrawGlyphs(screen, kWholeScreen, call.x, call.y, call.text, call.fontSize, call.colour);
      break;
  }
}

}  // namespace

bool StartBackScreen() {
  screen = os::BackScreenPixels();
  if (screen.pixels == nullptr || screen.width != kScreenWidth || screen.height != kScreenHeight) {
    // A refused image is dropped, so ReplayCalls cannot draw into pixels of the wrong size.
    screen = Image{};
    return false;
  }
  screen.form = DrawForm::Copy;
  FillRect(screen, kWholeScreen, 0);
  return true;
}

void StopBackScreen() {
  screen = Image{};
}

const Image& BackScreen() {
  return screen;
}

void ReplayCalls(const DrawList& calls) {
  if (screen.pixels == nullptr) return;
  for (int i = 0; i < calls.Count(); ++i) Replay(calls[i]);
}

}  // namespace tavolen::platform::core
