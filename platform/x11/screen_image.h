// The X image behind the back screen: shared with the X server when it allows it.
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// Makes the image for the window. Result: true when it is ready (the reason is logged otherwise).
bool StartScreenImage(Window window);
void StopScreenImage();

}  // namespace tavolen::platform::x11
