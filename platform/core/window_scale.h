// The window's whole-number scale on a HiDPI desktop: the game draws and reads the mouse in its own
// 840x640 pixels, and the window shows each of them as a square of scale x scale screen pixels, so the
// game is as large as on a desktop of ordinary density and stays sharp. Each OS directory finds the
// scale its desktop asks for and sets the one that fits.
#pragma once

namespace tavolen::platform::core {

// The largest scale looked at; anything above it is taken for a misreading.
inline constexpr int kLargestScale = 8;

// Result: the largest scale from `wanted` down to 1 at which the 840x640 game fits an area of this size.
int FittingScale(int wanted, int areaWidth, int areaHeight);

// Sets the scale of the window, and reads it back.
void SetWindowScale(int scale);
int WindowScale();

// Result: the game pixel under a window pixel (rounded towards minus infinity, so a pointer left of or
// above the window stays outside it).
int GamePixel(int windowPixel);

}  // namespace tavolen::platform::core
