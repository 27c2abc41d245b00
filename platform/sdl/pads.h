// Game pads: only a wait for a key listens to them, so they are opened the first time one waits.
#pragma once

#include <SDL2/SDL_events.h>

namespace tavolen::platform::sdl {

// Starts SDL's joystick support (once); pads already plugged in then announce themselves as events.
void StartPads();
void StopPads();

// Opens a pad that was plugged in and closes one that was pulled out.
void HandlePadDevice(const SDL_Event& event);

// Result: true while at least one pad is open (its buttons are read when events are pumped).
bool PadsOpen();

}  // namespace tavolen::platform::sdl
