// The game's application icon: a small wooden board showing the four discs of the starting position.
// The desktop's menus and task bars show it; the window carries the small sizes itself.
#pragma once

#include <string>

#include "canvas.h"

namespace pictures {

// The icon painted at `size` by `size` pixels. Every size is painted from the same drawing, so each one
// is sharp at its own size rather than scaled from another.
Canvas PaintIcon(int size);

// Writes the C++ source file that defines the window icons of platform/icon_pixels.h: the icon at each
// of its sides, as 0xAARRGGBB pixels with straight alpha. Returns false when the file cannot be written.
bool WriteIconSource(const std::string& path);

}  // namespace pictures
