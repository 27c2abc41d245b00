// The game window's life and the facts about it that the other parts of the layer ask for.
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// Result: true from StartKit to ShutdownKit.
bool WindowOpen();

// Result: the game window, or None while it is not open.
Window GameWindow();

// Result: true from the moment the window was closed (close box, quit request, SIGTERM) for good.
bool WindowClosed();

// Records that the window has been closed and hides it at once.
void CloseGameWindow();

// Result: true while the window has the keyboard focus.
bool WindowHasFocus();

// Takes the window events that are not input: focus, mapping, the close box, uncovered parts.
void HandleWindowEvent(const XEvent& event);

// Before the first frame is shown: waits (once, at most a second) until the display has mapped the
// window, so that the frame is not drawn into a window nobody sees yet.
// Result: false when the window has been closed.
bool WaitUntilMapped();

}  // namespace tavolen::platform::x11
