// Distance functions and noise.
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace pictures {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float SmoothStep(float edge0, float edge1, float v) {
  // The edges must differ, since equal ones divide by zero.
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

float Coverage(float distance) {
  // The ramp is one pixel wide, centred on the outline: distance -0.5 gives 1, 0 gives 0.5 and 0.5
  // gives 0.
  return Clamp01(0.5f - distance);
}

float CircleDistance(float px, float py, float cx, float cy, float r) {
  return std::hypot(px - cx, py - cy) - r;
}

float BoxDistance(float px, float py, const RoundedBox& box) {
  // Distances are taken from an inner rectangle, inset by the corner radius; subtracting that
  // radius at the end rounds the corners.
  const float half_w = (box.right - box.left) * 0.5f - box.corner;
  const float half_h = (box.bottom - box.top) * 0.5f - box.corner;
  const float qx = std::fabs(px - (box.left + box.right) * 0.5f) - half_w;
  const float qy = std::fabs(py - (box.top + box.bottom) * 0.5f) - half_h;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  // The second term counts only inside the inner rectangle, where `outside` is 0.
  return outside + std::min(std::max(qx, qy), 0.0f) - box.corner;
}

RoundedBox Grown(const RoundedBox& box, float amount) {
  // The radius changes with the sides to keep the outlines parallel: radius 8 grown by -2.5
  // becomes 5.5.
  return RoundedBox{box.left - amount, box.top - amount, box.right + amount, box.bottom + amount,
                    std::max(box.corner + amount, 0.0f)};
}

RoundedBox Moved(const RoundedBox& box, float dx, float dy) {
  return RoundedBox{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy, box.corner};
}

float SpanCoverage(int pixel, float from, float to) {
  const float start = static_cast<float>(pixel);
  // Negative overlap clamps to 0; a span from 2.25 to 5 covers 0.75 of pixel 2.
  return Clamp01(std::min(to, start + 1.0f) - std::max(from, start));
}

float HashUnit(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(float x, float y, std::uint32_t seed) {
  // Floor, unlike a plain cast, also works below zero: -0.5 falls in cell -1 with fraction 0.5.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const float tx = SmoothStep(0.0f, 1.0f, x - fx);
  const float ty = SmoothStep(0.0f, 1.0f, y - fy);
  const float top = HashUnit(ix, iy, seed) + (HashUnit(ix + 1, iy, seed) - HashUnit(ix, iy, seed)) * tx;
  const float bottom =
      HashUnit(ix, iy + 1, seed) + (HashUnit(ix + 1, iy + 1, seed) - HashUnit(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101u) * weight;
    total += weight;
    x *= 2.0f;
    y *= 2.0f;
    weight *= 0.5f;
  }
  // Dividing by the weights used restores 0..1: three octaves weigh 0.875. Zero octaves would give
  // 0/0.
  return sum / total;
}

}  // namespace pictures
