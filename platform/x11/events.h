// The display's events: each is handed to the input state or the window state before anyone sees it.
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// Result: true when the event is a key press of a key that is held already: the keyboard's auto-repeat,
// which the game ignores.
bool IsKeyRepeat(const XEvent& event);

// Passes a key, button or motion event to the input state. Result: true when it was one.
bool HandleInputEvent(const XEvent& event);

// Takes the next queued event of the game window after the layer's state has seen it; key repeats are
// skipped, and a quit signal closes the window first. Result: false when none is queued.
bool NextEvent(XEvent& event);

}  // namespace tavolen::platform::x11
