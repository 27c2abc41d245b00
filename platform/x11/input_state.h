// Keyboard, mouse and pad state as the game reads it, kept up to date from the display's events.
//
// Latching: a press that was released again before the game tested it still reads as held at the next
// test, once. Such latches live from the pump that received the press until the next pump (or until the
// key has been tested), so a press the game never asked about does not surface frames later.
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// Forgets every key, button and latch (at start-up).
void ResetInput();

// Result: true when the event is a key press of a key that is held already: the keyboard's auto-repeat,
// which the game ignores.
bool IsKeyRepeat(const XEvent& event);

// Updates the state from one event (the pump leaves repeats out before). Result: true when it was an input
// event (key, button, motion).
bool HandleInputEvent(const XEvent& event);

// The keyboard went to another window, which will see the releases: every key counts as up.
void ReleaseAllKeys();

// A pad button went down (counted as a press when pressedNow) or up.
void NotePadButton(bool down, bool pressedNow = true);

// Drops the latched presses that the game did not test.
void DropLatches();

// Result: true while any key (other than a lock key), mouse button or pad button is physically held.
bool AnythingHeld();

// Result: the number of presses so far that end a wait for a key: a key other than a lock key, a pad
// button, a mouse button inside the window. Only its changes mean anything.
unsigned PressesSoFar();

}  // namespace tavolen::platform::x11
