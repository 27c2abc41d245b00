// title.png: dark green felt under a soft vignette, the gilded word "Tavolen" with "REVERSI" beneath it,
// a dark quiet band across the screen where the menus write their white text, and the four discs of the
// starting position under a soft light at the bottom.
#include <algorithm>
#include <cmath>

#include "artwork.h"
#include "disc.h"
#include "lettering.h"
#include "shapes.h"

namespace pictures {

namespace {

constexpr int kScreenWidth = 840;
constexpr int kScreenHeight = 640;
constexpr float kMiddle = kScreenWidth * 0.5f;
constexpr Colour kGoldLight{1.0f, 0.90f, 0.60f, 1.0f};
constexpr Colour kGoldDeep{0.72f, 0.50f, 0.20f, 1.0f};

// The menus write between y 240 and about 455, from x 240 to about 820: this band stays dark and plain.
constexpr float kBandTop = 226.0f;
constexpr float kBandBottom = 474.0f;

// The cell grid of the background, and the centre of the four starting discs that lie on it.
constexpr float kPitch = 68.0f;
constexpr float kDiscsX = kMiddle;
constexpr float kDiscsY = 566.0f;

// How far the row at height py lies outside the menu band (negative inside).
float BandDistance(float py) {
  return std::max(kBandTop - py, py - kBandBottom);
}

// The pool of light around the starting discs, 0..1.
float Spotlight(float px, float py) {
  const float dx = (px - kDiscsX) / 210.0f;
  const float dy = (py - kDiscsY) / 120.0f;
  return std::exp(-(dx * dx + dy * dy));
}

// Green felt, lit from above the title and in the pool of light round the discs, dark towards the edges.
Colour BackgroundColour(float px, float py) {
  const float dx = (px - kMiddle) / 560.0f;
  const float dy = (py - 150.0f) / 520.0f;
  const float light = 1.0f - 0.80f * Clamp01(dx * dx + dy * dy) + 0.55f * Spotlight(px, py);
  const float fibre = FractalNoise(px * 0.45f, py * 0.45f, 5u, 2);
  return Shade(Colour{0.075f, 0.25f, 0.15f, 1.0f}, light * (0.94f + 0.12f * fibre));
}

// The board's grid, faint over the background, clearer in the light, gone in the menu band.
void PaintFaintGrid(Canvas& canvas) {
  PaintEach(canvas, [](float px, float py) {
    const float gx = std::fabs(std::remainder(px - kDiscsX, kPitch));
    const float gy = std::fabs(std::remainder(py - kDiscsY, kPitch));
    const float line = std::max(Coverage(gx - 0.8f), Coverage(gy - 0.8f));
    const float calm = SmoothStep(-10.0f, 30.0f, BandDistance(py));
    return Colour{0.0f, 0.04f, 0.02f, line * calm * (0.18f + 0.55f * Spotlight(px, py))};
  });
}

void PaintMenuBand(Canvas& canvas) {
  PaintEach(canvas, [](float, float py) {
    return Colour{0.005f, 0.02f, 0.012f, 0.6f * (1.0f - SmoothStep(-16.0f, 14.0f, BandDistance(py)))};
  });
}

// A thin gold rule from x0 to x1 at height y, tapering at both ends.
void PaintRule(Canvas& canvas, float x0, float x1, float y) {
  PaintEach(canvas, [&](float px, float py) {
    if (px < x0 || px > x1) {
      return Colour{0, 0, 0, 0};
    }
    const float taper = std::sin((px - x0) / (x1 - x0) * 3.14159265f);
    const float d = std::fabs(py - y) - 0.4f - 0.6f * taper;
    return Faded(kGoldDeep, 0.9f * taper * Coverage(d));
  });
}

// The gilded title word, centred on the screen with its mask's top edge at `top`.
void PaintTitleWord(Canvas& canvas, int top) {
  const Mask word = RenderText(kSerifFontPath, 124, "Tavolen", 14);
  const int left = static_cast<int>(std::lround(kMiddle - static_cast<float>(word.width) * 0.5f));
  const float glyph_top = static_cast<float>(top) + 30.0f;
  const float glyph_height = 96.0f;
  PaintMask(canvas, Blurred(word, 4), left + 5, top + 8, [](float, float) { return Colour{0, 0, 0, 0.85f}; });
  PaintMask(canvas, Spread(word, 1.6f), left, top, [](float, float) {
    return Colour{0.20f, 0.11f, 0.03f, 1.0f};
  });
  PaintMask(canvas, word, left, top, [&](float px, float py) {
    const float t = Clamp01((py - glyph_top) / glyph_height);
    const float band = std::exp(-(t - 0.35f) * (t - 0.35f) / 0.01f);
    const float sweep = 0.08f * std::sin(px * 0.02f);
    return Mix(Mix(kGoldLight, kGoldDeep, t + sweep), Colour{1.0f, 0.98f, 0.88f, 1.0f}, 0.45f * band);
  });
}

// "REVERSI" in spaced capitals under the title, between two gold rules.
void PaintSubtitle(Canvas& canvas, int top) {
  const Mask word = RenderText(kSerifFontPath, 22, "R  E  V  E  R  S  I", 2);
  const int left = static_cast<int>(std::lround(kMiddle - static_cast<float>(word.width) * 0.5f));
  PaintMask(canvas, word, left + 1, top + 2, [](float, float) { return Colour{0, 0, 0, 0.7f}; });
  PaintMask(canvas, word, left, top, [](float, float) { return Mix(kGoldLight, kGoldDeep, 0.35f); });
  const float rule_y = static_cast<float>(top) + static_cast<float>(word.height) * 0.5f;
  const float half = static_cast<float>(word.width) * 0.5f;
  PaintRule(canvas, kMiddle - half - 170.0f, kMiddle - half - 14.0f, rule_y);
  PaintRule(canvas, kMiddle + half + 14.0f, kMiddle + half + 170.0f, rule_y);
}

}  // namespace

Canvas PaintTitle() {
  Canvas canvas(kScreenWidth, kScreenHeight);
  PaintEach(canvas, BackgroundColour);
  PaintFaintGrid(canvas);
  PaintMenuBand(canvas);
  PaintTitleWord(canvas, 20);
  PaintSubtitle(canvas, 176);
  PaintStartingDiscs(canvas, kDiscsX, kDiscsY, kPitch, 28.0f);
  return canvas;
}

}  // namespace pictures
