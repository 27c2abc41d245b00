// 32-bit pixel rectangles and the copies between them that drawing needs. Every pixel is 0xAARRGGBB in
// a 32-bit word (on the back screen the top byte means nothing). Nothing here allocates except
// PixelMemory's constructor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavolen::platform::core {

using Pixel = std::uint32_t;

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Result: the part of a that lies inside b (w or h 0 when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

// Result: true when (x, y) lies inside r.
bool Contains(const Rect& r, int x, int y);

// How a picture's pixels go onto the back screen.
enum class DrawForm {
  Copy,   // every pixel replaces what is under it
  Keyed,  // like Copy, but pure black (0x000000) pixels are left out
  Blend,  // mixed with what is under it by the pixel's alpha
};

// A view of pixels owned elsewhere.
struct Image {
  Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from the start of one row to the start of the next
  DrawForm form = DrawForm::Copy;

  Pixel* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Pixel memory of one picture or screen, released with the object. Large blocks are mapped from the OS
// and populated in one call, which costs far less than taking their pages one fault at a time.
class PixelMemory {
 public:
  PixelMemory() = default;
  explicit PixelMemory(std::size_t pixelCount);
  ~PixelMemory();
  PixelMemory(PixelMemory&& other) noexcept;
  PixelMemory& operator=(PixelMemory&& other) noexcept;
  PixelMemory(const PixelMemory&) = delete;
  PixelMemory& operator=(const PixelMemory&) = delete;

  // Result: the first pixel, or nullptr when the memory could not be had.
  Pixel* Data() const { return data_; }

 private:
  void Release();
  Pixel* data_ = nullptr;
  std::size_t bytes_ = 0;
  bool mapped_ = false;
};

// Fills the part of area inside the target with one pixel value.
void FillRect(const Image& target, const Rect& area, Pixel pixel);

// Draws the whole source with its top-left corner at (x, y), the way its form says, clipped to the target.
void DrawImage(const Image& target, const Image& source, int x, int y);

// Draws the whole source scaled to fill area (nearest pixel), the way its form says, clipped to the target.
void DrawImageScaled(const Image& target, const Image& source, const Rect& area);

// Copies the source into the target with every pixel made a square of scale x scale pixels (the target
// must hold source.width * scale by source.height * scale).
void ScaleUpWhole(const Image& source, const Image& target, int scale);

// Result: the pixel src drawn over dst with src's alpha (0 leaves dst, 255 gives src).
Pixel BlendPixel(Pixel dst, Pixel src);

}  // namespace tavolen::platform::core
