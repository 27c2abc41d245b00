// Disc shading: a flat face with a quarter-round rim, lit from the upper left (Lambert plus Blinn-Phong),
// over a darker side band that shows the disc's thickness.
#include "disc.h"

#include <algorithm>
#include <cmath>

#include "shapes.h"

namespace pictures {

namespace {

// Direction towards the light: up, to the left and well above the board.
constexpr float kLightX = -0.42f;
constexpr float kLightY = -0.56f;
constexpr float kLightZ = 0.714f;

// Brightness of a surface with unit normal (nx, ny, nz), 1 for the flat face.
float Lambert(float nx, float ny, float nz) {
  const float d = std::max(0.0f, nx * kLightX + ny * kLightY + nz * kLightZ);
  return 0.5f + 0.5f * d / kLightZ;
}

// Blinn-Phong highlight for a viewer straight above.
float Highlight(float nx, float ny, float nz) {
  const float hx = kLightX;
  const float hy = kLightY;
  const float hz = kLightZ + 1.0f;
  const float length = std::sqrt(hx * hx + hy * hy + hz * hz);
  const float d = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / length);
  return std::pow(d, 24.0f);
}

// The lit colour of the face at offset (dx, dy) from its centre, before coverage.
Colour FaceColour(float dx, float dy, const DiscPlace& place, const DiscLook& look) {
  const float r = std::hypot(dx, dy);
  const float rim = std::max(1.5f, place.radius * 0.16f);
  const float t = Clamp01((r - (place.radius - rim)) / rim);
  const float ux = r > 0.0f ? dx / r : 0.0f;
  const float uy = r > 0.0f ? dy / r : 0.0f;
  const float nx = ux * t * 0.92f;
  const float ny = uy * t * 0.92f;
  const float nz = std::sqrt(1.0f - nx * nx - ny * ny);
  const float tilt = 1.0f - 0.07f * (dx * kLightX + dy * kLightY) / place.radius;
  Colour c = Shade(look.body, Lambert(nx, ny, nz) * tilt);
  const float sx = dx / place.radius + 0.34f;
  const float sy = dy / place.radius + 0.40f;
  const float sheen = look.gloss * std::exp(-(sx * sx + sy * sy) / 0.09f) * (1.0f - t);
  const float spark = look.specular * Highlight(nx, ny, nz) * t;
  const float light = std::min(1.0f, sheen + spark);
  return Mix(c, Colour{1.0f, 1.0f, 0.98f, 1.0f}, light);
}

// The thickness of the disc seen below its face, in pixels.
float Thickness(const DiscPlace& place) {
  return std::max(0.7f, place.radius * 0.04f);
}

}  // namespace

DiscLook WhiteLook() {
  return DiscLook{Colour{0.93f, 0.915f, 0.88f, 1.0f}, 0.10f, 0.35f};
}

DiscLook BlackLook() {
  return DiscLook{Colour{0.085f, 0.09f, 0.10f, 1.0f}, 0.16f, 0.45f};
}

void PaintDiscShadow(Canvas& canvas, const DiscPlace& place, float strength) {
  const float ox = place.cx + place.radius * 0.05f;
  const float oy = place.cy + place.radius * 0.09f;
  const float soft = place.radius * 0.14f;
  PaintEach(canvas, [&](float px, float py) {
    const float d = CircleDistance(px, py, ox, oy, place.radius);
    const float alpha = strength * (1.0f - SmoothStep(-soft, soft, d));
    return Colour{0.0f, 0.02f, 0.01f, alpha};
  });
}

void PaintDisc(Canvas& canvas, const DiscPlace& place, const DiscLook& look) {
  const float thickness = Thickness(place);
  const Colour side = Shade(look.body, 0.38f);
  PaintEach(canvas, [&](float px, float py) {
    const float d = CircleDistance(px, py, place.cx, place.cy + thickness * 0.5f, place.radius);
    return Faded(side, Coverage(d));
  });
  PaintEach(canvas, [&](float px, float py) {
    const float dx = px - place.cx;
    const float dy = py - (place.cy - thickness * 0.5f);
    const float d = std::hypot(dx, dy) - place.radius;
    return Faded(FaceColour(dx, dy, place, look), Coverage(d));
  });
}

void PaintStartingDiscs(Canvas& canvas, float cx, float cy, float pitch, float radius) {
  const float half = pitch * 0.5f;
  const DiscPlace whites[] = {{cx - half, cy - half, radius}, {cx + half, cy + half, radius}};
  const DiscPlace blacks[] = {{cx + half, cy - half, radius}, {cx - half, cy + half, radius}};
  for (const DiscPlace& place : {whites[0], whites[1], blacks[0], blacks[1]}) {
    PaintDiscShadow(canvas, place, 0.6f);
  }
  for (const DiscPlace& place : whites) {
    PaintDisc(canvas, place, WhiteLook());
  }
  for (const DiscPlace& place : blacks) {
    PaintDisc(canvas, place, BlackLook());
  }
}

}  // namespace pictures
