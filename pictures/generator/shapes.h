// Distance functions, smooth steps and fixed-seed noise: the building blocks of every picture.
// Distances are in pixels, negative inside a shape; coverage from a distance gives analytic anti-aliasing.
#pragma once

#include <cstdint>

namespace pictures {

// v limited to 0..1.
float Clamp01(float v);

// 0 below edge0, 1 above edge1, a smooth Hermite ramp between.
float SmoothStep(float edge0, float edge1, float v);

// The share of a pixel covered by a shape whose signed distance at the pixel centre is `distance`.
float Coverage(float distance);

// Signed distance from (px, py) to the circle of radius r around (cx, cy).
float CircleDistance(float px, float py, float cx, float cy, float r);

// An axis-aligned rectangle with rounded corners.
struct RoundedBox {
  float left;
  float top;
  float right;
  float bottom;
  float corner;
};

// Signed distance from (px, py) to the box.
float BoxDistance(float px, float py, const RoundedBox& box);

// The box grown outwards by `amount` on every side (shrunk for a negative amount).
RoundedBox Grown(const RoundedBox& box, float amount);

// The box moved by (dx, dy).
RoundedBox Moved(const RoundedBox& box, float dx, float dy);

// The share of the one-pixel span [pixel, pixel + 1) that lies inside [from, to).
float SpanCoverage(int pixel, float from, float to);

// A fixed pseudo-random value in 0..1 for the lattice point (x, y) and the seed.
float HashUnit(int x, int y, std::uint32_t seed);

// Smoothly interpolated lattice noise in 0..1.
float ValueNoise(float x, float y, std::uint32_t seed);

// Sum of `octaves` layers of value noise, each twice as fine and half as strong; result in 0..1.
float FractalNoise(float x, float y, std::uint32_t seed, int octaves);

}  // namespace pictures
