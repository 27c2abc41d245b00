// A float RGBA picture that the artwork is painted on, and the colour arithmetic the painters share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// A colour with straight (not premultiplied) components in 0..1.
struct Colour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

// Linear interpolation from `from` (t = 0) to `to` (t = 1), alpha included.
Colour Mix(Colour from, Colour to, float t);

// The colour with red, green and blue multiplied by `k`; alpha is kept.
Colour Shade(Colour colour, float k);

// The colour with its alpha multiplied by `k`.
Colour Faded(Colour colour, float k);

// A picture of premultiplied float pixels, row by row from the top-left corner.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Lays `colour` over pixel (x, y) ("over" compositing); pixels outside the canvas are ignored.
  void Blend(int x, int y, Colour colour);

  // The pixel at (x, y) as a straight colour.
  Colour Get(int x, int y) const;

  // The pixel at (x, y) as 8-bit straight red, green, blue and alpha: the bytes SavePng writes for it.
  std::array<std::uint8_t, 4> Rgba8(int x, int y) const;

  // Writes the picture as a PNG file, RGBA when `keep_alpha` and RGB otherwise. Returns false on failure.
  bool SavePng(const std::string& path, bool keep_alpha) const;

 private:
  struct Premultiplied {
    float r, g, b, a;
  };

  int width_;
  int height_;
  std::vector<Premultiplied> pixels_;
};

// Blends `shade(px, py)` over every pixel of the canvas, sampled at the pixel centre (x + 0.5, y + 0.5).
template <class ShadeFunction>
void PaintEach(Canvas& canvas, ShadeFunction shade) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      canvas.Blend(x, y, shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
  }
}

// Like PaintEach, but averages an n-by-n grid of samples per pixel: anti-aliasing for shapes whose edges
// have no simple distance function.
template <class ShadeFunction>
void PaintSupersampled(Canvas& canvas, int n, ShadeFunction shade) {
  const float step = 1.0f / static_cast<float>(n);
  const float weight = step * step;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      Colour sum{0.0f, 0.0f, 0.0f, 0.0f};
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          const Colour c = shade(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) * step,
                                 static_cast<float>(y) + (static_cast<float>(j) + 0.5f) * step);
          sum.r += c.r * c.a * weight;
          sum.g += c.g * c.a * weight;
          sum.b += c.b * c.a * weight;
          sum.a += c.a * weight;
        }
      }
      if (sum.a > 0.0f) {
        canvas.Blend(x, y, Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a});
      }
    }
  }
}

}  // namespace pictures
