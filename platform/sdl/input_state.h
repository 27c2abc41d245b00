// Keyboard, mouse and pad state as the game reads it, kept up to date from SDL's events.
//
// Latching: a press that was released again before the game tested it still reads as held at the next
// test, once. Such latches live from the pump that received the press until the next pump (or until the
// key has been tested), so a press the game never asked about does not surface frames later.
#pragma once

#include <SDL2/SDL_events.h>

namespace tavolen::platform::sdl {

// Forgets every key, button and latch (at start-up).
void ResetInput();

// Updates the state from one event. Result: true when it was an input event (key, button, motion, pad).
bool HandleInputEvent(const SDL_Event& event);

// Drops the latched presses that the game did not test.
void DropLatches();

// Result: true while any key (other than a lock key), mouse button or pad button is physically held.
bool AnythingHeld();

// Result: the number of presses so far that end a wait for a key: a key other than a lock key, a pad
// button, a mouse button inside the window. Only its changes mean anything.
unsigned PressesSoFar();

}  // namespace tavolen::platform::sdl
