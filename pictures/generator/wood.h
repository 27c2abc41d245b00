// Wood grain for the board's frame and the side panel.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace pictures {

// The two ends of a wood's colour range: the darkest grain and the lightest.
struct WoodTone {
  Colour dark;
  Colour light;
};

// The wood's colour at a point, with `along` running with the grain and `across` against it (pixels).
// The same seed always gives the same board.
Colour WoodColour(float along, float across, const WoodTone& tone, std::uint32_t seed);

}  // namespace pictures
