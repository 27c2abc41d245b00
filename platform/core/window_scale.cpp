/*
 * Holds the window's scale, kept at 1 or more, and converts window coordinates to game pixels with
 * it.
 */
#include "platform/core/window_scale.h"

#include "platform/core/back_screen.h"

namespace tavolen::platform::core {
namespace {

int scale = 1;

}  // namespace

int FittingScale(int wanted, int areaWidth, int areaHeight) {
  int fitting = wanted;
  while (fitting > 1 && (kScreenWidth * fitting > areaWidth || kScreenHeight * fitting > areaHeight))
    --fitting;
  return fitting < 1 ? 1 : fitting;
}

void SetWindowScale(int newScale) {
  scale = newScale < 1 ? 1 : newScale;
}

int WindowScale() {
  return scale;
}

int GamePixel(int windowPixel) {
  // Plain division would turn -1 into 0, inside the window. At scale 2, -1 gives -((1 + 1) / 2) =
  // -1.
  return windowPixel >= 0 ? windowPixel / scale : -((-windowPixel + scale - 1) / scale);
}

}  // namespace tavolen::platform::core
