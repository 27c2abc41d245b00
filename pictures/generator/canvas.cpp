// Float canvas, colour arithmetic and PNG output through SDL_image.
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {

// Holds the artwork as float pixels and turns it into bytes only at the end. Colours arrive
// straight, Blend stores them multiplied by alpha, and Get divides the alpha out again. Rgba8 and
// SavePng both read through Get, so rounding happens once, on output, and not at each painted
// layer. Painters must work from the bottom layer up, because each Blend covers what the pixel
// already holds.
Colour Mix(Colour from, Colour to, float t) {
  return Colour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
}

Colour Shade(Colour colour, float k) {
  return Colour{colour.r * k, colour.g * k, colour.b * k, colour.a};
}

Colour Faded(Colour colour, float k) {
  return Colour{colour.r, colour.g, colour.b, colour.a * k};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width * height), Premultiplied{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return;
  }
  // Only alpha is clamped here. Components above 1 are stored as they come and cut off in ToByte.
  const float a = std::clamp(colour.a, 0.0f, 1.0f);
  if (a <= 0.0f) {
    return;
  }
  Premultiplied& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
  const float keep = 1.0f - a;
  // Half-opaque white over opaque black gives keep = 0.5, so each component becomes 0.5 and alpha
  // 0.5 + 0.5 = 1.
  p.r = colour.r * a + p.r * keep;
  p.g = colour.g * a + p.g * keep;
  p.b = colour.b * a + p.b * keep;
  p.a = a + p.a * keep;
}

// Unlike Blend, this expects x and y to lie inside the canvas.
Colour Canvas::Get(int x, int y) const {
  const Premultiplied& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
  // An untouched pixel has no colour to recover, and dividing would give 0/0.
  if (p.a <= 0.0f) {
    return Colour{0, 0, 0, 0};
  }
  return Colour{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

namespace {

// A colour component in 0..1 rounded to 0..255.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Writes one pixel into a 3-byte RGB24 slot: the colour laid over black. Pure black becomes (1, 1, 1),
// because the game leaves pure black pixels of a picture without alpha undrawn.
void StoreRgb(std::uint8_t* out, Colour c) {
  out[0] = ToByte(c.r * c.a);
  out[1] = ToByte(c.g * c.a);
  out[2] = ToByte(c.b * c.a);
  // Tested after rounding, so a near-black such as 0.001 is lifted too.
  if (out[0] == 0 && out[1] == 0 && out[2] == 0) {
    out[0] = out[1] = out[2] = 1;
  }
}

}  // namespace

std::array<std::uint8_t, 4> Canvas::Rgba8(int x, int y) const {
  const Colour c = Get(x, y);
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

bool Canvas::SavePng(const std::string& path, bool keep_alpha) const {
  // RGBA32 means the byte order R, G, B, A in memory on any machine, which matches Rgba8.
  const Uint32 format = keep_alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, keep_alpha ? 32 : 24, format);
  if (surface == nullptr) {
    return false;
  }
  auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < height_; ++y) {
    // Rows are stepped by pitch because SDL may pad them beyond width times pixel size.
    std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < width_; ++x) {
      if (keep_alpha) {
        const std::array<std::uint8_t, 4> rgba = Rgba8(x, y);
        std::copy(rgba.begin(), rgba.end(), row + 4 * x);
      } else {
        StoreRgb(row + 3 * x, Get(x, y));
      }
    }
  }
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace pictures
