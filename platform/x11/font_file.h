// Finding the game's font file.
#pragma once

#include <cstddef>

namespace tavolen::platform::x11 {

// Writes the path of the IPAGothic font into path: Debian's install path when the file is there, else
// fontconfig's match for the family "IPAGothic". Result: true when the file can be read.
bool FindFontFile(char* path, std::size_t size);

}  // namespace tavolen::platform::x11
