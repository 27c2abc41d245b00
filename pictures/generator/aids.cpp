// The aids' pictures: the help panel, the hint's marker and the marks of the analysis' values. They lie
// over the felt and the discs, so they are dark and translucent where text goes on them and bright only
// in their thin marks.
#include <algorithm>
#include <cmath>

#include "aid_artwork.h"
#include "shapes.h"

namespace pictures {

namespace {

constexpr Colour kBrass{0.80f, 0.63f, 0.34f, 1.0f};
constexpr Colour kDarkPlate{0.02f, 0.035f, 0.025f, 1.0f};

constexpr int kHelpWidth = 512;
constexpr int kHelpHeight = 368;
// The heading is written at the top-left (28, 16) of the panel, 32 pixels tall; the rule runs under it.
constexpr float kHelpRuleY = 60.0f;

constexpr int kPlateWidth = 44;
constexpr int kPlateHeight = 22;
constexpr RoundedBox kPlate{0.5f, 0.5f, kPlateWidth - 0.5f, kPlateHeight - 0.5f, 6.0f};

// A thin brass line along the box outline.
void PaintBrassOutline(Canvas& canvas, const RoundedBox& box, float strength) {
  PaintEach(canvas, [&](float px, float py) {
    const float d = std::fabs(BoxDistance(px, py, box));
    return Faded(kBrass, strength * Coverage(d - 0.6f));
  });
}

// A brass rule across the panel at height y, tapering at both ends.
void PaintHelpRule(Canvas& canvas, float y) {
  constexpr float kFrom = 24.0f;
  constexpr float kTo = kHelpWidth - 24.0f;
  PaintEach(canvas, [&](float px, float py) {
    const float t = Clamp01((px - kFrom) / (kTo - kFrom));
    const float taper = std::sqrt(std::max(std::sin(t * 3.14159265f), 0.0f));
    return Faded(kBrass, 0.8f * taper * Coverage(std::fabs(py - y) - 0.3f - 0.35f * taper));
  });
}

// A plate: dark, translucent, a little lighter towards its top.
void PaintPlateFill(Canvas& canvas, const RoundedBox& box, float opacity) {
  PaintEach(canvas, [&](float px, float py) {
    const float lift = 1.0f - SmoothStep(box.top, box.bottom, py);
    return Faded(Mix(kDarkPlate, Colour{0.09f, 0.12f, 0.10f, 1.0f}, 0.6f * lift),
                 opacity * Coverage(BoxDistance(px, py, box)));
  });
}

}  // namespace

Canvas PaintHelpPanel() {
  Canvas canvas(kHelpWidth, kHelpHeight);
  const RoundedBox box{0.5f, 0.5f, kHelpWidth - 0.5f, kHelpHeight - 0.5f, 10.0f};
  PaintEach(canvas, [&](float px, float py) {
    const float lift = 0.5f * (1.0f - py / static_cast<float>(kHelpHeight));
    return Faded(Mix(Colour{0.025f, 0.02f, 0.016f, 1.0f}, Colour{0.07f, 0.05f, 0.035f, 1.0f}, lift),
                 0.95f * Coverage(BoxDistance(px, py, box)));
  });
  PaintBrassOutline(canvas, Grown(box, -3.5f), 0.85f);
  PaintBrassOutline(canvas, Grown(box, -6.0f), 0.3f);
  PaintHelpRule(canvas, kHelpRuleY);
  return canvas;
}

Canvas PaintHintMarker() {
  Canvas canvas(64, 60);
  // Centred where a disc's centre is: (32, 30) of a cell picture.
  constexpr float kCx = 32.0f;
  constexpr float kCy = 30.0f;
  constexpr float kRadius = 23.5f;
  PaintEach(canvas, [](float px, float py) {
    const float d = std::fabs(CircleDistance(px, py, kCx, kCy, kRadius)) - 1.4f;
    const float glow = 0.5f * (1.0f - SmoothStep(-1.0f, 5.0f, d));
    return Colour{0.30f, 0.80f, 1.0f, glow};
  });
  PaintEach(canvas, [](float px, float py) {
    const float d = std::fabs(CircleDistance(px, py, kCx, kCy, kRadius)) - 1.4f;
    const float core = 1.0f - SmoothStep(-1.4f, 0.0f, d);
    return Faded(Mix(Colour{0.35f, 0.82f, 1.0f, 1.0f}, Colour{0.88f, 0.98f, 1.0f, 1.0f}, core * 0.7f),
                 Coverage(d));
  });
  return canvas;
}

Canvas PaintValuePlate() {
  Canvas canvas(kPlateWidth, kPlateHeight);
  PaintPlateFill(canvas, kPlate, 0.66f);
  return canvas;
}

Canvas PaintBestPlate() {
  Canvas canvas(kPlateWidth, kPlateHeight);
  PaintPlateFill(canvas, kPlate, 0.8f);
  PaintEach(canvas, [](float px, float py) {
    const float d = std::fabs(BoxDistance(px, py, Grown(kPlate, -1.2f)));
    const float light = 1.15f - 0.35f * py / static_cast<float>(kPlateHeight);
    return Faded(Shade(Mix(kBrass, Colour{1.0f, 0.88f, 0.55f, 1.0f}, 0.4f), light), Coverage(d - 0.8f));
  });
  return canvas;
}

Canvas PaintExactDot() {
  Canvas canvas(7, 7);
  PaintEach(canvas, [](float px, float py) {
    const float d = CircleDistance(px, py, 3.5f, 3.5f, 2.9f);
    const float inner = Clamp01(std::hypot(px - 2.8f, py - 2.8f) / 3.0f);
    return Faded(Mix(Colour{1.0f, 0.95f, 0.70f, 1.0f}, Colour{0.95f, 0.70f, 0.25f, 1.0f}, inner),
                 Coverage(d));
  });
  return canvas;
}

}  // namespace pictures
