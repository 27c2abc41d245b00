// Finding the game's font file.
#pragma once

#include <cstddef>

namespace tavolen::platform::sdl {

// Writes the path of the IPAGothic font into path: fontconfig's match for the family "IPAGothic", or
// Debian's install path when fontconfig has no such family. Result: true when the file can be read.
bool FindFontFile(char* path, std::size_t size);

}  // namespace tavolen::platform::sdl
