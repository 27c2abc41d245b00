// The loaded pictures, named by small integer handles, ready to be copied onto the back screen.
#pragma once

#include <SDL2/SDL_surface.h>

namespace tavolen::platform::sdl {

// Draws the whole picture at its own size with its top-left corner at (x, y). Unknown handles draw nothing.
void BlitPicture(int handle, int x, int y, SDL_Surface* target);

// Draws the whole picture scaled to the rectangle from (left, top) to (right, bottom).
void BlitPictureStretched(int handle, int left, int top, int right, int bottom, SDL_Surface* target);

// Releases every picture; their handles name nothing afterwards.
void FreePictures();

}  // namespace tavolen::platform::sdl
