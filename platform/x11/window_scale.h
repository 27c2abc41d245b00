// The window's scale on a HiDPI desktop: the game draws and reads the mouse in its own 840x640 pixels,
// and the window shows each of them as a square of scale x scale screen pixels, so the game looks the
// same size as on a desktop of ordinary density (and as Windows shows a program that knows no DPI).
#pragma once

namespace tavolen::platform::x11 {

// The largest scale looked at; anything above it is taken for a misreading.
inline constexpr int kLargestScale = 8;

// Result: the scale the desktop asks for: GDK_SCALE when it holds a whole number from 1 to kLargestScale,
// else the Xft.dpi resource of the X resource string divided by 96 (rounded down) when it holds a number
// from 96 to 96 * kLargestScale, else 1. Either text may be nullptr.
int DesktopScale(const char* resources, const char* gdkScale);

// Result: the largest scale from `wanted` down to 1 at which the window fits the work area.
int FittingScale(int wanted, int areaWidth, int areaHeight);

// Sets the scale of the window being made, and reads it back.
void SetWindowScale(int scale);
int WindowScale();

// Result: the game pixel under a window pixel (rounded towards minus infinity, so a pointer left of or
// above the window stays outside it).
int GamePixel(int windowPixel);

}  // namespace tavolen::platform::x11
