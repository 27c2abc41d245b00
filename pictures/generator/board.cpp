// back.png: a dark table, the board's drop shadow, the mitred wooden frame with its brass coordinates,
// the felt with a soft inner shadow, the grid and the four star points.
#include <algorithm>
#include <cmath>
#include <string>

#include "artwork.h"
#include "board_geometry.h"
#include "lettering.h"
#include "shapes.h"
#include "wood.h"

namespace pictures {

namespace {

constexpr int kScreenWidth = 840;
constexpr int kScreenHeight = 640;
constexpr float kBoardMiddleX = (kGridLeft + kGridRight) * 0.5f;
constexpr float kBoardMiddleY = (kGridTop + kGridBottom) * 0.5f;
constexpr Colour kGridInk{0.025f, 0.10f, 0.06f, 0.88f};
constexpr WoodTone kFrameWood{Colour{0.23f, 0.11f, 0.05f, 1.0f}, Colour{0.58f, 0.33f, 0.16f, 1.0f}};
constexpr Colour kBrass{0.86f, 0.72f, 0.45f, 1.0f};

// The table under the board: dark slate, lit around the board and darker towards the corners.
Colour TableColour(float px, float py) {
  const float dx = (px - kBoardMiddleX) / 520.0f;
  const float dy = (py - kBoardMiddleY) / 420.0f;
  const float light = 1.0f - 0.55f * std::min(1.0f, dx * dx + dy * dy);
  const float grain = FractalNoise(px * 0.05f, py * 0.05f, 11u, 3);
  return Shade(Colour{0.105f, 0.13f, 0.135f, 1.0f}, light * (0.94f + 0.12f * grain));
}

void PaintTable(Canvas& canvas) {
  PaintEach(canvas, TableColour);
}

void PaintBoardShadow(Canvas& canvas) {
  const RoundedBox shadow = Moved(kFrameOuter, 6.0f, 9.0f);
  PaintEach(canvas, [&](float px, float py) {
    const float d = BoxDistance(px, py, shadow);
    return Colour{0.0f, 0.0f, 0.0f, 0.6f * (1.0f - SmoothStep(-8.0f, 16.0f, d))};
  });
}

// The four sides of the frame.
enum class Side { kTop, kBottom, kLeft, kRight };

// A point of the frame: the side that owns it (the side whose outer edge is nearest) and its distance
// from that outer edge.
struct FramePoint {
  Side side;
  float depth;
};

// Where (px, py) lies on the frame.
FramePoint LocateOnFrame(float px, float py) {
  const float top = py - kFrameOuter.top;
  const float bottom = kFrameOuter.bottom - py;
  const float left = px - kFrameOuter.left;
  const float right = kFrameOuter.right - px;
  const float depth = std::min({top, bottom, left, right});
  if (depth == top) return FramePoint{Side::kTop, depth};
  if (depth == bottom) return FramePoint{Side::kBottom, depth};
  if (depth == left) return FramePoint{Side::kLeft, depth};
  return FramePoint{Side::kRight, depth};
}

// How much a surface facing outwards on `side` faces the light from the upper left (-1..1).
float Facing(Side side) {
  switch (side) {
    case Side::kTop:
      return 0.8f;
    case Side::kLeft:
      return 0.6f;
    case Side::kRight:
      return -0.6f;
    case Side::kBottom:
      return -0.8f;
  }
  return 0.0f;
}

// Light on the frame's profile: a rounded outer edge, a flat top and a bevel falling to the felt.
float FrameRelief(Side side, float depth) {
  const float facing = Facing(side);
  const float outer = 1.0f - SmoothStep(0.0f, 5.0f, depth);
  const float inner = SmoothStep(kFrameWidth - 5.0f, kFrameWidth - 0.5f, depth);
  const float groove = std::exp(-(depth - (kFrameWidth - 5.5f)) * (depth - (kFrameWidth - 5.5f)) / 0.8f);
  return (1.0f + 0.10f * facing) * (1.0f + 0.45f * facing * outer - 0.35f * facing * inner - 0.35f * groove);
}

// Distance from (px, py) to the nearest diagonal joint where two sides of the frame meet.
float MitreDistance(float px, float py) {
  const float half_width = (kFrameOuter.right - kFrameOuter.left) * 0.5f;
  const float half_height = (kFrameOuter.bottom - kFrameOuter.top) * 0.5f;
  const float dx = std::fabs(px - kFrameOuter.left - half_width);
  const float dy = std::fabs(py - kFrameOuter.top - half_height);
  return std::fabs(dx - dy - (half_width - half_height)) * 0.7071f;
}

// The lit wood of the frame at (px, py); each side has its own grain running along it.
Colour FrameColour(float px, float py) {
  const FramePoint at = LocateOnFrame(px, py);
  const bool horizontal = at.side == Side::kTop || at.side == Side::kBottom;
  const std::uint32_t seed = 40u + static_cast<std::uint32_t>(at.side);
  const Colour wood =
      horizontal ? WoodColour(px, py, kFrameWood, seed) : WoodColour(py, px, kFrameWood, seed);
  const float seam = 1.0f - 0.45f * Coverage(MitreDistance(px, py) - 0.5f);
  return Shade(wood, FrameRelief(at.side, at.depth) * seam);
}

void PaintFrame(Canvas& canvas) {
  PaintEach(canvas, [](float px, float py) {
    const float outside = BoxDistance(px, py, kFrameOuter);
    const float inside_felt = BoxDistance(px, py, kFelt);
    if (outside > 1.0f || inside_felt < -1.0f) {
      return Colour{0, 0, 0, 0};
    }
    return Faded(FrameColour(px, py), Coverage(outside));
  });
}

// The felt's own colour: deep green, a little brighter towards the middle, with a fine fibre texture.
Colour FeltColour(float px, float py) {
  const float dx = (px - kBoardMiddleX) / 300.0f;
  const float dy = (py - kBoardMiddleY) / 300.0f;
  const float light = 1.06f - 0.16f * (dx * dx + dy * dy);
  const float fibre = FractalNoise(px * 0.45f, py * 0.45f, 7u, 2);
  return Shade(Colour{0.10f, 0.42f, 0.235f, 1.0f}, light * (0.95f + 0.10f * fibre));
}

// Darkening of the felt near the frame, deeper on the top and left where the frame blocks the light.
float FeltShadow(float px, float py) {
  const float top = 1.0f - SmoothStep(0.0f, 9.0f, py - kFelt.top);
  const float left = 1.0f - SmoothStep(0.0f, 8.0f, px - kFelt.left);
  const float bottom = 1.0f - SmoothStep(0.0f, 3.0f, kFelt.bottom - py);
  const float right = 1.0f - SmoothStep(0.0f, 3.0f, kFelt.right - px);
  return 1.0f - 0.55f * std::max({top, left, 0.6f * bottom, 0.6f * right});
}

void PaintFelt(Canvas& canvas) {
  PaintEach(canvas, [](float px, float py) {
    const float d = BoxDistance(px, py, kFelt);
    return Faded(Shade(FeltColour(px, py), FeltShadow(px, py)), Coverage(d));
  });
}

// The share of pixel (x, y) covered by the grid lines, 2 pixels wide.
float GridCoverage(int x, int y) {
  float vertical = 0.0f;
  float horizontal = 0.0f;
  for (int i = 0; i <= kCells; ++i) {
    const float gx = kGridLeft + kPitch * static_cast<float>(i);
    const float gy = kGridTop + kPitch * static_cast<float>(i);
    vertical = std::max(vertical, SpanCoverage(x, gx - 1.0f, gx + 1.0f));
    horizontal = std::max(horizontal, SpanCoverage(y, gy - 1.0f, gy + 1.0f));
  }
  const float along_x = SpanCoverage(x, kGridLeft - 1.0f, kGridRight + 1.0f);
  const float along_y = SpanCoverage(y, kGridTop - 1.0f, kGridBottom + 1.0f);
  return std::max(vertical * along_y, horizontal * along_x);
}

void PaintGrid(Canvas& canvas) {
  PaintEach(canvas, [](float px, float py) {
    const int x = static_cast<int>(px);
    const int y = static_cast<int>(py);
    const float sheen = 0.10f * std::max(GridCoverage(x - 1, y), GridCoverage(x, y - 1));
    const float ink = GridCoverage(x, y);
    if (ink > 0.0f) {
      return Faded(kGridInk, ink);
    }
    return Colour{0.6f, 0.9f, 0.7f, sheen};
  });
}

void PaintStarPoints(Canvas& canvas) {
  for (const int column : {2, 6}) {
    for (const int row : {2, 6}) {
      const float cx = kGridLeft + kPitch * static_cast<float>(column);
      const float cy = kGridTop + kPitch * static_cast<float>(row);
      PaintEach(canvas, [&](float px, float py) {
        return Faded(kGridInk, Coverage(CircleDistance(px, py, cx, cy, 4.5f)));
      });
    }
  }
}

// Lays one brass-inlaid character on the frame, centred on (cx, cy).
void PaintInlay(Canvas& canvas, const std::string& text, float cx, float cy) {
  const Mask glyph = RenderText(kSerifFontPath, 13, text, 2);
  const InkBox ink = InkBounds(glyph);
  const int left = static_cast<int>(std::lround(cx - static_cast<float>(ink.left + ink.right) * 0.5f));
  const int top = static_cast<int>(std::lround(cy - static_cast<float>(ink.top + ink.bottom) * 0.5f));
  PaintMask(canvas, glyph, left + 1, top + 1, [](float, float) { return Colour{0.08f, 0.03f, 0.01f, 0.7f}; });
  PaintMask(canvas, glyph, left, top,
            [&](float, float py) { return Shade(kBrass, 1.1f - 0.25f * Clamp01((py - cy + 6.0f) / 12.0f)); });
}

// Column letters A to H along the top of the frame, row numbers 1 to 8 down its left side.
void PaintCoordinates(Canvas& canvas) {
  const float top_middle = kFrameOuter.top + kFrameWidth * 0.48f;
  const float left_middle = kFrameOuter.left + kFrameWidth * 0.48f;
  for (int i = 0; i < kCells; ++i) {
    const float centre_x = kGridLeft + kPitch * (static_cast<float>(i) + 0.5f);
    const float centre_y = kGridTop + kPitch * (static_cast<float>(i) + 0.5f);
    PaintInlay(canvas, std::string(1, static_cast<char>('A' + i)), centre_x, top_middle);
    PaintInlay(canvas, std::string(1, static_cast<char>('1' + i)), left_middle, centre_y);
  }
}

}  // namespace

Canvas PaintBoard() {
  Canvas canvas(kScreenWidth, kScreenHeight);
  PaintTable(canvas);
  PaintBoardShadow(canvas);
  PaintFrame(canvas);
  PaintFelt(canvas);
  PaintGrid(canvas);
  PaintStarPoints(canvas);
  PaintCoordinates(canvas);
  return canvas;
}

}  // namespace pictures
