/*
 * Clips, fills, draws and enlarges pixel rectangles, and holds the memory behind them. Filling and
 * the two drawing functions first cut their area down to the target with Intersect, so the row and
 * pixel helpers run without bounds checks. DrawPixel applies the source's form, except that an
 * unscaled copy moves whole rows. PixelMemory is the sole owner of its block and remembers which
 * allocator gave it, since each needs its own release.
 */
#include "platform/core/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/os.h"

namespace tavolen::platform::core {
namespace {

// Blocks from this size on are mapped from the OS, their pages backed at once, instead of taken from the
// heap.
constexpr std::size_t kMappedFrom = 256 * 1024;

// Draws one pixel the way form says.
void DrawPixel(Pixel& to, Pixel from, DrawForm form) {
  if (form == DrawForm::Blend) {
    to = BlendPixel(to, from);
  } else if (form == DrawForm::Copy || (from & 0x00FFFFFFu) != 0) {
    // The mask drops the top byte before the key test, so 0xFF000000 is left out like 0x00000000,
    // while 0xFF000001 is drawn.
    to = from;
  }
}

// Draws one row of pixels the way form says; a copied row is copied whole.
void DrawRow(Pixel* to, const Pixel* from, int count, DrawForm form) {
  if (form == DrawForm::Copy) {
    std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Pixel));
    return;
  }
  for (int i = 0; i < count; ++i) DrawPixel(to[i], from[i], form);
}

// Result: one 8-bit channel of src mixed over dst by alpha, rounded to nearest.
Pixel MixChannel(Pixel dst, Pixel src, Pixel alpha, int shift) {
  const Pixel d = (dst >> shift) & 0xFFu;
  const Pixel s = (src >> shift) & 0xFFu;
  // Adding 127 makes the truncating division round: s 200 over d 0 at alpha 127 gives 25527 / 255
  // = 100 instead of 99. The result never exceeds 255, so the shift cannot spill into the next
  // channel.
  return ((s * alpha + d * (255u - alpha) + 127u) / 255u) << shift;
}

// Writes each of count pixels twice in a row: the common HiDPI scale, kept simple enough to vectorise.
void WidenRowTwice(const Pixel* from, int count, Pixel* to) {
  for (int i = 0; i < count; ++i) {
    to[2 * i] = from[i];
    to[2 * i + 1] = from[i];
  }
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  // Spans 0 to 10 and 20 to 25 give 10 - 20 = -10, clamped to 0 so that callers' loops run zero
  // times.
  return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool Contains(const Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

PixelMemory::PixelMemory(std::size_t pixelCount) : bytes_(pixelCount * sizeof(Pixel)) {
  // The limit is in bytes: 65536 pixels, such as 256x256, are the first to be mapped. When the
  // chosen way fails, data_ is null and the other is not tried.
  if (bytes_ >= kMappedFrom) {
    data_ = static_cast<Pixel*>(os::MapPixelBlock(bytes_));
    mapped_ = data_ != nullptr;
  } else {
    data_ = static_cast<Pixel*>(std::calloc(pixelCount, sizeof(Pixel)));
  }
}

PixelMemory::~PixelMemory() {
  Release();
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
  // Without this test a self-move would release the block and lose its pixels.
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

void PixelMemory::Release() {
  if (data_ != nullptr && mapped_) os::UnmapPixelBlock(data_, bytes_);
  if (data_ != nullptr && !mapped_) std::free(data_);
  data_ = nullptr;
}

void FillRect(const Image& target, const Rect& area, Pixel pixel) {
  const Rect inside = Intersect(area, Rect{0, 0, target.width, target.height});
  for (int y = inside.y; y < inside.y + inside.h; ++y) {
    std::fill_n(target.Row(y) + inside.x, inside.w, pixel);
  }
}

void DrawImage(const Image& target, const Image& source, int x, int y) {
  const Rect inside =
      Intersect(Rect{x, y, source.width, source.height}, Rect{0, 0, target.width, target.height});
  for (int row = inside.y; row < inside.y + inside.h; ++row) {
    // Clipping on the left skips source pixels too: at x = -5 inside.x is 0, so reading starts at
    // source column 5.
    DrawRow(target.Row(row) + inside.x, source.Row(row - y) + (inside.x - x), inside.w, source.form);
  }
}

void DrawImageScaled(const Image& target, const Image& source, const Rect& area) {
  if (area.w <= 0 || area.h <= 0 || source.width <= 0 || source.height <= 0) return;
  if (area.w == source.width && area.h == source.height) {
    DrawImage(target, source, area.x, area.y);
    return;
  }
  const Rect inside = Intersect(area, Rect{0, 0, target.width, target.height});
  for (int row = inside.y; row < inside.y + inside.h; ++row) {
    // Counted from area's own top, not the clipped one, so a partly hidden picture keeps its
    // scale. Height 10 in area.h 25 gives row 24 the source row 240 / 25 = 9, the last.
    const Pixel* from = source.Row(static_cast<int>(std::int64_t{row - area.y} * source.height / area.h));
    Pixel* to = target.Row(row);
    for (int column = inside.x; column < inside.x + inside.w; ++column) {
      DrawPixel(to[column], from[std::int64_t{column - area.x} * source.width / area.w], source.form);
    }
  }
}

void ScaleUpWhole(const Image& source, const Image& target, int scale) {
  const auto rowBytes =
      static_cast<std::size_t>(source.width) * static_cast<std::size_t>(scale) * sizeof(Pixel);
  for (int row = 0; row < source.height; ++row) {
    const Pixel* from = source.Row(row);
    Pixel* first = target.Row(row * scale);
    if (scale == 2) {
      WidenRowTwice(from, source.width, first);
    } else {
      for (int column = 0; column < source.width; ++column)
        std::fill_n(first + column * scale, scale, from[column]);
    }
    // Only the first target row is built from pixels: at scale 3, source row 2 builds row 6, which
    // is copied to 7 and 8.
    for (int copy = 1; copy < scale; ++copy) std::memcpy(target.Row(row * scale + copy), first, rowBytes);
  }
}

Pixel BlendPixel(Pixel dst, Pixel src) {
  const Pixel alpha = src >> 24;
  if (alpha == 255u) return src;
  if (alpha == 0u) return dst;
  // Here dst keeps its top byte, whereas alpha 255 returns src whole.
  return (dst & 0xFF000000u) | MixChannel(dst, src, alpha, 16) | MixChannel(dst, src, alpha, 8) |
         MixChannel(dst, src, alpha, 0);
}

}  // namespace tavolen::platform::core
