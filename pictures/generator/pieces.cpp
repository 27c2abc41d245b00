// The discs, the last-move marker and the move hint: the pictures drawn on single cells, and the small
// discs of the side panel.
#include <algorithm>
#include <cmath>

#include "artwork.h"
#include "shapes.h"

namespace pictures {

namespace {

constexpr int kCellPictureWidth = 64;
constexpr int kCellPictureHeight = 60;

// The disc on a cell picture: centred on the cell centre, (32, 30) in the picture.
constexpr DiscPlace kBoardDisc{32.0f, 30.0f, 28.0f};

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax;
  const float vy = by - ay;
  const float t = Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
  return std::hypot(px - ax - vx * t, py - ay - vy * t);
}

// Distance from (px, py) to the nearest of the four L-shaped corner brackets (their centre lines).
float BracketDistance(float px, float py) {
  constexpr float kInset = 3.0f;
  constexpr float kArm = 13.0f;
  const float w = static_cast<float>(kCellPictureWidth);
  const float h = static_cast<float>(kCellPictureHeight);
  // Fold the picture onto its top-left quarter: the brackets are mirror images of each other.
  const float fx = std::min(px, w - px);
  const float fy = std::min(py, h - py);
  const float along_top = SegmentDistance(fx, fy, kInset, kInset, kInset + kArm, kInset);
  const float along_side = SegmentDistance(fx, fy, kInset, kInset, kInset, kInset + kArm);
  return std::min(along_top, along_side);
}

}  // namespace

Canvas PaintBoardDisc(const DiscLook& look) {
  Canvas canvas(kCellPictureWidth, kCellPictureHeight);
  PaintDiscShadow(canvas, kBoardDisc, 0.55f);
  PaintDisc(canvas, kBoardDisc, look);
  return canvas;
}

Canvas PaintSmallDisc(const DiscLook& look) {
  Canvas canvas(36, 36);
  const DiscPlace place{18.0f, 17.5f, 15.0f};
  PaintDiscShadow(canvas, place, 0.6f);
  PaintDisc(canvas, place, look);
  return canvas;
}

Canvas PaintLastMoveMarker() {
  Canvas canvas(kCellPictureWidth, kCellPictureHeight);
  PaintEach(canvas, [](float px, float py) {
    const float d = BracketDistance(px, py) - 1.6f;
    const float glow = 0.45f * (1.0f - SmoothStep(-1.0f, 4.0f, d));
    return Colour{1.0f, 0.55f, 0.15f, glow};
  });
  PaintEach(canvas, [](float px, float py) {
    const float d = BracketDistance(px, py) - 1.6f;
    const float core = 1.0f - SmoothStep(-1.6f, 0.0f, d);
    return Faded(Mix(Colour{0.95f, 0.22f, 0.10f, 1.0f}, Colour{1.0f, 0.82f, 0.45f, 1.0f}, core * 0.55f),
                 Coverage(d));
  });
  return canvas;
}

Canvas PaintMoveHint() {
  Canvas canvas(kCellPictureWidth, kCellPictureHeight);
  // The game draws this picture at a row pitch of 67 instead of 68, so the dot sits 3.5 pixels below the
  // disc centre: on row 0 it lands 3.5 pixels low and on row 7 3.5 pixels high, near the middle throughout.
  constexpr float kCx = 32.0f;
  constexpr float kCy = 33.5f;
  PaintEach(canvas, [](float px, float py) {
    const float d = CircleDistance(px, py, kCx, kCy, 8.0f);
    const float halo = 0.18f * (1.0f - SmoothStep(-2.0f, 3.5f, d));
    return Colour{0.0f, 0.06f, 0.03f, halo};
  });
  PaintEach(canvas, [](float px, float py) {
    const float d = CircleDistance(px, py, kCx, kCy, 8.0f);
    const float inner = Clamp01(std::hypot(px - kCx + 2.0f, py - kCy + 2.0f) / 9.0f);
    return Faded(Mix(Colour{0.02f, 0.12f, 0.07f, 1.0f}, Colour{0.0f, 0.05f, 0.03f, 1.0f}, inner),
                 0.5f * Coverage(d - 0.5f));
  });
  return canvas;
}

}  // namespace pictures
