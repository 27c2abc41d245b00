// Wood grain: wavering growth lines, long streaks and fine pores, all from fixed-seed value noise.
#include "wood.h"

#include <cmath>
#include <numbers>

#include "shapes.h"

namespace pictures {

Colour WoodColour(float along, float across, const WoodTone& tone, std::uint32_t seed) {
  const float warp = FractalNoise(along * 0.004f, across * 0.03f, seed, 3);
  const float growth = across * 0.09f + warp * 5.0f;
  const float line = 0.5f + 0.5f * std::sin(growth * 2.0f * std::numbers::pi_v<float>);
  const float streak = FractalNoise(along * 0.008f, across * 0.30f, seed + 17u, 4);
  const float pore = ValueNoise(along * 0.20f, across * 1.6f, seed + 31u);
  const float t = 0.40f * line * line + 0.48f * streak + 0.12f * pore;
  return Mix(tone.dark, tone.light, t);
}

}  // namespace pictures
