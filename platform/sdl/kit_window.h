// The game window's life and the facts about it that the other parts of the layer ask for.
#pragma once

#include <SDL2/SDL_video.h>

namespace tavolen::platform::sdl {

// Result: the game window, or nullptr before StartKit and after ShutdownKit.
SDL_Window* GameWindow();

// Result: true from the moment the window was closed (close box, quit request, SIGTERM) for good.
bool WindowClosed();

// Records that the window has been closed and hides it at once.
void CloseGameWindow();

// Result: true while the window has the keyboard focus.
bool WindowHasFocus();

}  // namespace tavolen::platform::sdl
