// Taking SDL's events: every loop of the layer that waits (the message pump, the wait for a key, the
// question box) goes through here, so the input state, the window state and the network stay current.
#pragma once

#include <SDL2/SDL_events.h>

namespace tavolen::platform::sdl {

// How long one wait may sleep when nothing happens; also bounds how late a quit request can be seen
// if the signal lands just before the sleep begins.
inline constexpr int kLongestWaitMs = 500;

// Takes the next queued event after the layer's state has seen it. Result: false when none is queued.
bool NextEvent(SDL_Event& event);

// Takes every queued event.
void DrainEvents();

// Waits at most waitMs for activity, takes every queued event and services the network.
// Result: true while the window is open.
bool PumpOnce(int waitMs);

}  // namespace tavolen::platform::sdl
