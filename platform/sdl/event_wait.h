// Sleeping until something happens: an SDL event, input from the display server, or network traffic.
#pragma once

#include <SDL2/SDL_video.h>

namespace tavolen::platform::sdl {

// Finds the display connection to wait on (X11); other video drivers fall back to short timed waits.
void StartEventWait(SDL_Window* window);
void StopEventWait();

// Returns at once when SDL already holds a queued event; otherwise sleeps until the display connection
// or a network socket has something to read, a signal arrives, or timeoutMs have passed.
void WaitForActivity(int timeoutMs);

}  // namespace tavolen::platform::sdl
