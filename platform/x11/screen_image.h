// The X image behind the back screen: shared with the X server when it allows it, and as large as the
// window (the back screen scaled up by the window's scale).
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// Makes the image for the window, at the window's scale. Result: true when it is ready (the reason is
// logged otherwise).
bool StartScreenImage(Window window);
void StopScreenImage();

// Shows the image in the window as it is (what an uncovered part of the window needs) and waits until the
// display has taken its pixels. Result: true on success.
bool PushScreenImage();

}  // namespace tavolen::platform::x11
