// Decoding one PNG file into a surface ready to draw.
#pragma once

#include <SDL2/SDL_surface.h>

namespace tavolen::platform::sdl {

enum class DecodeResult { Decoded, Missing, Undecodable };

// Decodes the PNG file at path; a header that claims a side over 4096 pixels is refused unread.
// Touches no shared state and logs nothing, so it may run on any thread.
// Result: Decoded (*picture set), Missing (no such file) or Undecodable (*picture nullptr).
DecodeResult DecodePicture(const char* path, SDL_Surface** picture);

}  // namespace tavolen::platform::sdl
