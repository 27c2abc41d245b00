// The scale an X desktop asks for (Xft.dpi, GDK_SCALE). The scale itself, how it fits the screen and how
// mouse positions come back in game pixels are the same on every OS (core/window_scale.h).
#pragma once

#include "platform/core/window_scale.h"

namespace tavolen::platform::x11 {

using core::FittingScale;
using core::GamePixel;
using core::kLargestScale;
using core::SetWindowScale;
using core::WindowScale;

// Result: the scale the desktop asks for: GDK_SCALE when it holds a whole number from 1 to kLargestScale,
// else the Xft.dpi resource of the X resource string divided by 96 (rounded down) when it holds a number
// from 96 to 96 * kLargestScale, else 1. Either text may be nullptr.
int DesktopScale(const char* resources, const char* gdkScale);

}  // namespace tavolen::platform::x11
