// The game window on the X side: its life, and the window events that are not input.
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// Result: the game window, or None while it is not open.
Window GameWindow();

// Takes the window events that are not input: focus, mapping, the close box, uncovered parts.
void HandleWindowEvent(const XEvent& event);

// Before the first frame is shown: waits (once, at most a second) until the display has mapped the
// window, so that the frame is not drawn into a window nobody sees yet.
// Result: false when the window has been closed.
bool WaitUntilMapped();

}  // namespace tavolen::platform::x11
