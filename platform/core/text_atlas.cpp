/*
 * Renders a fixed set of characters through the os font calls into one byte mask per size, then
 * measures and draws UTF-8 text from those masks alone. BuildTextAtlas has to run first: before
 * it, and after FreeTextAtlas, both sets are empty, so drawing does nothing and widths and line
 * heights are 0. DrawGlyphs and TextWidth decode text and choose advances in the same way, so a
 * measured width matches the distance drawing moves.
 */
#include "platform/core/text_atlas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/atlas_characters.h"
#include "platform/core/os.h"
#include "platform/core/utf8.h"
#include "platform/log.h"

namespace tavolen::platform::core {
namespace {

struct Glyph {
  char32_t codePoint = 0;
  int advance = 0;
  int width = 0;
  int height = 0;
  // This is an offset and not a pointer because the mask vector may move its storage as later
  // glyphs are added.
  std::size_t maskOffset = 0;  // rows of `width` bytes in GlyphSet::mask, nonzero where ink is
};

struct GlyphSet {
  int size = 0;
  int lineHeight = 0;
  int halfAdvance = 0;        // a blank cell for ASCII or a stray byte
  std::vector<Glyph> glyphs;  // sorted by code point
  std::vector<unsigned char> mask;
};

// A size has the same index here as in glyphSets, and SetFor depends on that. The smaller size
// comes first.
constexpr std::array<int, 2> kSizes = {16, 32};
std::array<GlyphSet, 2> glyphSets;

// Result: the sorted, distinct code points the atlas must hold.
std::vector<char32_t> AtlasCodePoints() {
  std::vector<char32_t> codePoints;
  for (char32_t c = 0x20; c <= 0x7E; ++c) codePoints.push_back(c);
  for (const char* const* text = AtlasTexts(); *text != nullptr; ++text) {
    const char* walk = *text;
    for (char32_t c = NextCodePoint(&walk); c != 0; c = NextCodePoint(&walk)) {
      if (c != kInvalidCodePoint) codePoints.push_back(c);
    }
  }
  // AddGlyph appends in this order, and the binary search in FindGlyph works only on sorted
  // glyphs.
  std::sort(codePoints.begin(), codePoints.end());
  codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());
  return codePoints;
}

// Copies a glyph's one-bit rendering into the set's mask as a cell as high as the line, with the glyph
// standing on the baseline `ascent` pixels below the cell's top.
void KeepMask(const os::GlyphBits& bitmap, int ascent, Glyph& glyph, GlyphSet& set) {
  // A negative left bearing is raised to 0, which moves the ink right so that it stays in its
  // cell. The cell becomes wider than the advance when the ink reaches further.
  const int left = std::max(0, bitmap.left);
  glyph.width = std::max(glyph.advance, left + bitmap.width);
  glyph.height = set.lineHeight;
  glyph.maskOffset = set.mask.size();
  set.mask.resize(set.mask.size() + static_cast<std::size_t>(glyph.width * glyph.height), 0);
  const int top = ascent - bitmap.top;
  for (int row = 0; row < bitmap.rows; ++row) {
    const int y = top + row;
    // Rows that fall outside the line's cell are dropped. With an ascent of 14 and a bitmap.top of
    // 12, the first row lands on y = 2.
    if (y < 0 || y >= glyph.height) continue;
    const unsigned char* bits = bitmap.bits + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    for (int column = 0; column < bitmap.width; ++column) {
      // The leftmost pixel of each byte is its highest bit, so column 10 is bit 0x20 of byte 1.
      if ((bits[column / 8] & (0x80 >> (column % 8))) == 0) continue;
      set.mask[glyph.maskOffset + static_cast<std::size_t>(y * glyph.width + left + column)] = 1;
    }
  }
}

// Renders one character without anti-aliasing into the set; a character the font lacks is left out.
void AddGlyph(int ascent, char32_t codePoint, GlyphSet& set) {
  os::GlyphBits bitmap;
  if (!os::RenderGlyph(codePoint, &bitmap)) return;
  Glyph glyph;
  glyph.codePoint = codePoint;
  glyph.advance = bitmap.advance;
  KeepMask(bitmap, ascent, glyph, set);
  set.glyphs.push_back(glyph);
}

// Result: the glyph of the code point in the set, or nullptr when the atlas lacks it.
const Glyph* FindGlyph(const GlyphSet& set, char32_t codePoint) {
  const auto found =
      std::lower_bound(set.glyphs.begin(), set.glyphs.end(), codePoint,
                       [](const Glyph& glyph, char32_t wanted) { return glyph.codePoint < wanted; });
  return found != set.glyphs.end() && found->codePoint == codePoint ? &*found : nullptr;
}

void BuildGlyphSet(int size, const std::vector<char32_t>& codePoints, GlyphSet& set) {
  int ascent = 0;
  set.size = size;
  // On failure the set keeps no glyphs, and DrawGlyphs returns early for such a set.
  if (!os::SetGlyphSize(size, &ascent, &set.lineHeight)) return;
  for (char32_t codePoint : codePoints) AddGlyph(ascent, codePoint, set);
  const Glyph* space = FindGlyph(set, U' ');
  // Blank cells take the advance of a space, or half the size (8 for 16) when the font gives no
  // usable one.
  set.halfAdvance = space != nullptr && space->advance > 0 ? space->advance : size / 2;
}

const GlyphSet& SetFor(int size) {
  return glyphSets[NearestFontSize(size) == kSizes[0] ? 0 : 1];
}

// Result: the advance of a cell the atlas has no glyph for.
int BlankAdvance(const GlyphSet& set, char32_t codePoint) {
  return codePoint < 0x80 || codePoint == kInvalidCodePoint ? set.halfAdvance : 2 * set.halfAdvance;
}

// Clips by narrowing the loops, while row - y and column - x lead back into the mask: a cell at x
// = -3 with clip.x = 0 starts at mask column 3. No overlap means no loop runs. The clip must
// already lie within the image, as DrawGlyphs ensures.
void CopyGlyph(const Image& target, const Rect& clip, int x, int y, const Glyph& glyph, const GlyphSet& set,
               Pixel pixel) {
  const int left = std::max(x, clip.x);
  const int right = std::min(x + glyph.width, clip.x + clip.w);
  const int top = std::max(y, clip.y);
  const int bottom = std::min(y + glyph.height, clip.y + clip.h);
  for (int row = top; row < bottom; ++row) {
    const unsigned char* ink =
        set.mask.data() + glyph.maskOffset + static_cast<std::size_t>((row - y) * glyph.width);
    Pixel* line = target.Row(row);
    for (int column = left; column < right; ++column) {
      if (ink[column - x] != 0) line[column] = pixel;
    }
  }
}

}  // namespace

bool BuildTextAtlas() {
  // Emptying the sets first keeps a second build from appending to the old glyphs, and leaves no
  // text to draw if the font cannot be opened.
  FreeTextAtlas();
  if (!os::OpenFont()) return false;
  const std::int64_t started = os::MonotonicNanoseconds();
  const std::vector<char32_t> codePoints = AtlasCodePoints();
  for (std::size_t i = 0; i < kSizes.size(); ++i) BuildGlyphSet(kSizes[i], codePoints, glyphSets[i]);
  os::CloseFont();
  LogLine("text: %zu characters at sizes 16 and 32 rendered in %lld ms", codePoints.size(),
          static_cast<long long>((os::MonotonicNanoseconds() - started) / 1'000'000));
  return true;
}

void FreeTextAtlas() {
  for (GlyphSet& set : glyphSets) set = GlyphSet{};
}

int NearestFontSize(int size) {
  // The midpoint is 24: size 23 gives 16, while 24 itself goes to 32.
  return size < (kSizes[0] + kSizes[1]) / 2 ? kSizes[0] : kSizes[1];
}

void DrawGlyphs(const Image& target, const Rect& clip, int x, int y, const char* text, int size,
                Pixel pixel) {
  const GlyphSet& set = SetFor(size);
  const Rect inside = Intersect(clip, Rect{0, 0, target.width, target.height});
  if (set.glyphs.empty() || inside.w == 0 || inside.h == 0) return;
  for (char32_t c = NextCodePoint(&text); c != 0; c = NextCodePoint(&text)) {
    const Glyph* glyph = c == kInvalidCodePoint ? nullptr : FindGlyph(set, c);
    if (glyph == nullptr) {
      x += BlankAdvance(set, c);
      continue;
    }
    CopyGlyph(target, inside, x, y, *glyph, set, pixel);
    x += glyph->advance;
  }
}

int TextWidth(const char* text, int size) {
  const GlyphSet& set = SetFor(size);
  int width = 0;
  for (char32_t c = NextCodePoint(&text); c != 0; c = NextCodePoint(&text)) {
    const Glyph* glyph = c == kInvalidCodePoint ? nullptr : FindGlyph(set, c);
    width += glyph != nullptr ? glyph->advance : BlankAdvance(set, c);
  }
  return width;
}

int LineHeight(int size) {
  return SetFor(size).lineHeight;
}

}  // namespace tavolen::platform::core
