// The game's icon in the small sizes that a window hands to the desktop for its title bar, task bar and
// window list. The pixels are made by the picture generator (scripts/make-pictures writes
// icon_pixels.cpp) from the same drawing as the installed icon files, so both show the same icon.
#pragma once

#include <cstdint>

namespace tavolen::platform {

// One square icon: `side` by `side` pixels, 0xAARRGGBB with straight (not premultiplied) alpha, row by
// row from the top-left corner.
struct IconPixels {
  int side;
  const std::uint32_t* argb;
};

// The sides of the icons, smallest first.
inline constexpr int kIconSides[] = {16, 32, 48};
inline constexpr int kIconCount = static_cast<int>(sizeof kIconSides / sizeof kIconSides[0]);

// The icon at each side of kIconSides, in that order.
extern const IconPixels kIcons[kIconCount];

}  // namespace tavolen::platform
