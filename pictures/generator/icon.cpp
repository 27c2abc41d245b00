// The application icon, drawn on a 512-unit square and painted at each pixel size: a rounded wooden
// tile, lit from the upper left, framing a square of felt with the centre of the grid and the four
// starting discs.
#include "icon.h"

#include <algorithm>
#include <cmath>

#include "disc.h"
#include "shapes.h"
#include "wood.h"

namespace pictures {

namespace {

constexpr float kUnits = 512.0f;
constexpr float kMiddle = kUnits * 0.5f;
constexpr RoundedBox kTile{16.0f, 16.0f, 496.0f, 496.0f, 80.0f};
constexpr float kRim = 44.0f;
constexpr RoundedBox kFeltBox{kTile.left + kRim, kTile.top + kRim, kTile.right - kRim, kTile.bottom - kRim,
                              36.0f};
constexpr float kPitch = (kFeltBox.right - kFeltBox.left) * 0.5f;
constexpr float kDiscRadius = kPitch * 0.42f;

// The board's frame wood and felt, so the icon looks like the game's own board.
constexpr WoodTone kRimWood{Colour{0.23f, 0.11f, 0.05f, 1.0f}, Colour{0.58f, 0.33f, 0.16f, 1.0f}};
constexpr Colour kFeltGreen{0.10f, 0.42f, 0.235f, 1.0f};
constexpr Colour kGridInk{0.025f, 0.10f, 0.06f, 0.88f};

RoundedBox Scaled(const RoundedBox& box, float k) {
  return RoundedBox{box.left * k, box.top * k, box.right * k, box.bottom * k, box.corner * k};
}

// The tile's soft shadow below and to the right of it.
void PaintTileShadow(Canvas& canvas, float scale) {
  const RoundedBox shadow = Scaled(Moved(kTile, 4.0f, 8.0f), scale);
  const float soft = std::max(1.0f, 10.0f * scale);
  PaintEach(canvas, [&](float px, float py) {
    const float d = BoxDistance(px, py, shadow);
    return Colour{0.0f, 0.0f, 0.0f, 0.45f * (1.0f - SmoothStep(-soft, soft, d))};
  });
}

// The rim's wood at a point given in units: the grain runs along each side, the sides meet on the
// diagonals, and the top and left face the light.
Colour RimColour(float ux, float uy) {
  const float dx = ux - kMiddle;
  const float dy = uy - kMiddle;
  const bool horizontal = std::fabs(dy) >= std::fabs(dx);
  const float facing = horizontal ? (dy < 0.0f ? 0.8f : -0.8f) : (dx < 0.0f ? 0.6f : -0.6f);
  const float depth = std::min({ux - kTile.left, kTile.right - ux, uy - kTile.top, kTile.bottom - uy});
  const float edge = 1.0f - SmoothStep(0.0f, 12.0f, depth);
  const Colour wood = horizontal ? WoodColour(ux * 0.5f, uy * 0.5f, kRimWood, 40u)
                                 : WoodColour(uy * 0.5f, ux * 0.5f, kRimWood, 42u);
  return Shade(wood, (1.0f + 0.12f * facing) * (1.0f + 0.35f * facing * edge));
}

void PaintRim(Canvas& canvas, float scale) {
  const RoundedBox tile = Scaled(kTile, scale);
  PaintEach(canvas, [&](float px, float py) {
    return Faded(RimColour(px / scale, py / scale), Coverage(BoxDistance(px, py, tile)));
  });
}

// The felt, brighter in the middle and shadowed under the rim's top and left edges.
Colour FeltColour(float ux, float uy) {
  const float dx = (ux - kMiddle) / kPitch;
  const float dy = (uy - kMiddle) / kPitch;
  const float light = 1.08f - 0.12f * (dx * dx + dy * dy);
  const float top = 1.0f - SmoothStep(0.0f, 24.0f, uy - kFeltBox.top);
  const float left = 1.0f - SmoothStep(0.0f, 20.0f, ux - kFeltBox.left);
  return Shade(kFeltGreen, light * (1.0f - 0.5f * std::max(top, left)));
}

void PaintFelt(Canvas& canvas, float scale) {
  const RoundedBox felt = Scaled(kFeltBox, scale);
  PaintEach(canvas, [&](float px, float py) {
    return Faded(FeltColour(px / scale, py / scale), Coverage(BoxDistance(px, py, felt)));
  });
}

// The two grid lines through the middle of the felt, at least one pixel wide at any size.
void PaintGridCross(Canvas& canvas, float scale) {
  const float half = std::max(1.0f, 6.0f * scale) * 0.5f;
  const float middle = kMiddle * scale;
  const RoundedBox felt = Scaled(kFeltBox, scale);
  PaintEach(canvas, [&](float px, float py) {
    const float line =
        std::max(Coverage(std::fabs(px - middle) - half), Coverage(std::fabs(py - middle) - half));
    return Faded(kGridInk, line * Coverage(BoxDistance(px, py, felt)));
  });
}

}  // namespace

Canvas PaintIcon(int size) {
  Canvas canvas(size, size);
  const float scale = static_cast<float>(size) / kUnits;
  PaintTileShadow(canvas, scale);
  PaintRim(canvas, scale);
  PaintFelt(canvas, scale);
  PaintGridCross(canvas, scale);
  PaintStartingDiscs(canvas, kMiddle * scale, kMiddle * scale, kPitch * scale, kDiscRadius * scale);
  return canvas;
}

}  // namespace pictures
