// tree.png and AI.png: the dark walnut side panel with its brass border and recessed plates, and the
// brass medallion that shows the four discs of the starting position.
#include <algorithm>
#include <cmath>

#include "artwork.h"
#include "disc.h"
#include "shapes.h"
#include "wood.h"

namespace pictures {

namespace {

constexpr int kPanelWidth = 202;
constexpr int kPanelHeight = 640;
constexpr WoodTone kPanelWood{Colour{0.08f, 0.048f, 0.032f, 1.0f}, Colour{0.165f, 0.105f, 0.068f, 1.0f}};
constexpr Colour kBrass{0.80f, 0.63f, 0.34f, 1.0f};
constexpr Colour kFeltGreen{0.10f, 0.42f, 0.235f, 1.0f};

// Panel-local places. The counts are written from x 97 to about 193 (white text, 32 pixels tall, at y 70
// and 125), so the border must pass right of them; the readout is written at (37, 585).
constexpr RoundedBox kBorder{4.5f, 4.5f, 197.5f, 635.5f, 8.0f};
constexpr float kCountsMiddleY = 114.0f;
constexpr RoundedBox kReadoutPlate{24.0f, 576.0f, 166.0f, 610.0f, 5.0f};

void PaintPanelWood(Canvas& canvas) {
  PaintEach(canvas, [](float px, float py) {
    const float edge = 1.0f - 0.5f * (1.0f - SmoothStep(0.0f, 10.0f, px));
    return Shade(WoodColour(py, px, kPanelWood, 71u), edge);
  });
}

// A thin brass line along the box outline, with a dark line beside it so it looks inlaid.
void PaintBrassLine(Canvas& canvas, const RoundedBox& box, float strength) {
  PaintEach(canvas, [&](float px, float py) {
    const float d = std::fabs(BoxDistance(px, py, box));
    const float light = 1.05f - 0.25f * py / static_cast<float>(kPanelHeight);
    return Faded(Shade(kBrass, light), strength * Coverage(d - 0.6f));
  });
}

// A recessed plate: darker than the wood, shaded along its top and left edges, with a lit lower rim.
void PaintPlate(Canvas& canvas, const RoundedBox& box) {
  PaintEach(canvas, [&](float px, float py) {
    const float d = BoxDistance(px, py, box);
    const float inner_shadow = 1.0f - SmoothStep(0.0f, 5.0f, std::min(py - box.top, px - box.left));
    const Colour base = Shade(Colour{0.035f, 0.028f, 0.024f, 1.0f}, 1.0f - 0.5f * inner_shadow);
    return Faded(base, 0.85f * Coverage(d));
  });
  PaintEach(canvas, [&](float px, float py) {
    const float d = std::fabs(BoxDistance(px, py, Grown(box, 0.6f)));
    const float lower = SmoothStep(box.top, box.bottom, py);
    return Colour{0.85f, 0.65f, 0.45f, 0.22f * lower * Coverage(d - 0.5f)};
  });
}

// A soft darkening behind the two counts, without edges, so the white text stands out.
void PaintCountsShade(Canvas& canvas) {
  PaintEach(canvas, [](float px, float py) {
    const float dx = (px - 110.0f) / 95.0f;
    const float dy = (py - kCountsMiddleY) / 62.0f;
    return Colour{0.01f, 0.008f, 0.006f, 0.55f * std::exp(-(dx * dx + dy * dy) * 1.6f)};
  });
}

// A short brass rule across the panel at height y, tapering at both ends, with a small diamond in the middle.
void PaintPanelRule(Canvas& canvas, float y) {
  constexpr float kFrom = 30.0f;
  constexpr float kTo = 172.0f;
  constexpr float kMid = (kFrom + kTo) * 0.5f;
  PaintEach(canvas, [&](float px, float py) {
    const float t = Clamp01((px - kFrom) / (kTo - kFrom));
    const float taper = std::sin(t * 3.14159265f);
    const float rule = taper * Coverage(std::fabs(py - y) - 0.35f - 0.3f * taper);
    const float diamond = Coverage((std::fabs(px - kMid) + std::fabs(py - y)) * 0.7071f - 2.6f);
    return Faded(kBrass, 0.75f * std::max(rule, diamond));
  });
}

// Brass ring lighting: the ring is round in section, so its normal turns from inwards to outwards.
Colour RingColour(float dx, float dy, float inner, float outer) {
  const float r = std::hypot(dx, dy);
  const float across = Clamp01((r - inner) / (outer - inner)) * 2.0f - 1.0f;
  const float ux = r > 0.0f ? dx / r : 0.0f;
  const float uy = r > 0.0f ? dy / r : 0.0f;
  const float lit = -(ux * 0.6f + uy * 0.8f) * across;
  const float shine = std::pow(Clamp01(lit), 6.0f);
  return Mix(Shade(kBrass, 0.8f + 0.45f * lit), Colour{1.0f, 0.95f, 0.8f, 1.0f}, 0.6f * shine);
}

// The medallion's window onto the board: felt, a 2x2 crop of the grid, shadowed under the ring.
Colour WindowColour(float px, float py, float cx, float cy, float radius, float pitch) {
  const float dx = px - cx;
  const float dy = py - cy;
  const float shadow = SmoothStep(radius - 8.0f, radius, std::hypot(dx + 2.0f, dy + 3.0f));
  Colour c = Shade(kFeltGreen, 1.05f - 0.55f * shadow);
  float line = 0.0f;
  for (const float offset : {-pitch, 0.0f, pitch}) {
    line =
        std::max({line, Coverage(std::fabs(dx - offset) - 0.75f), Coverage(std::fabs(dy - offset) - 0.75f)});
  }
  return Mix(c, Colour{0.025f, 0.10f, 0.06f, 1.0f}, 0.85f * line);
}

// The emblem: a brass ring round a window onto the board, with a 2x2 crop of the grid.
constexpr int kEmblemSize = 108;
constexpr float kEmblemCentre = 54.0f;
constexpr float kRingOuter = 50.0f;
constexpr float kRingInner = 43.0f;
constexpr float kEmblemPitch = 27.0f;

void PaintMedallion(Canvas& canvas) {
  PaintDiscShadow(canvas, DiscPlace{kEmblemCentre, kEmblemCentre, kRingOuter}, 0.6f);
  PaintEach(canvas, [](float px, float py) {
    const float d = CircleDistance(px, py, kEmblemCentre, kEmblemCentre, kRingOuter);
    const float window = CircleDistance(px, py, kEmblemCentre, kEmblemCentre, kRingInner);
    const Colour ring = RingColour(px - kEmblemCentre, py - kEmblemCentre, kRingInner, kRingOuter);
    const Colour inside = WindowColour(px, py, kEmblemCentre, kEmblemCentre, kRingInner, kEmblemPitch);
    return Faded(Mix(inside, ring, Coverage(-window)), Coverage(d));
  });
}

}  // namespace

Canvas PaintSidePanel() {
  Canvas canvas(kPanelWidth, kPanelHeight);
  PaintPanelWood(canvas);
  PaintBrassLine(canvas, kBorder, 0.8f);
  PaintBrassLine(canvas, Grown(kBorder, -2.5f), 0.3f);
  PaintCountsShade(canvas);
  PaintPanelRule(canvas, kCountsMiddleY - 66.0f);
  PaintPanelRule(canvas, kCountsMiddleY + 66.0f);
  PaintPlate(canvas, kReadoutPlate);
  return canvas;
}

Canvas PaintEmblem() {
  Canvas canvas(kEmblemSize, kEmblemSize);
  PaintMedallion(canvas);
  PaintStartingDiscs(canvas, kEmblemCentre, kEmblemCentre, kEmblemPitch, kEmblemPitch * 0.5f - 2.0f);
  return canvas;
}

}  // namespace pictures
