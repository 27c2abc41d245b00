/*
 * Renders a fixed set of characters once, at two sizes, into byte masks, then draws and measures
 * UTF-8 text from those masks without needing the font again. BuildTextAtlas fills the shared
 * glyphSets, FreeTextAtlas empties them, and the drawing and measuring functions read them, so
 * building comes first; until then nothing is drawn and widths and line heights are 0. Drawing and
 * measuring step through text with the same advances, which keeps a measured width equal to the
 * drawn one.
 */
#include "platform/sdl/text_atlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/atlas_characters.h"
#include "platform/sdl/mapped_file.h"
#include "platform/sdl/utf8.h"

namespace tavolen::platform::sdl {
namespace {

// A glyph whose rendering failed keeps width and height 0 but a real advance, so it draws nothing
// and still takes its space.
struct Glyph {
  char32_t codePoint = 0;
  int advance = 0;
  int width = 0;
  int height = 0;
  std::size_t maskOffset = 0;  // rows of `width` bytes in GlyphSet::mask, nonzero where ink is
};

// The glyphs refer to the mask by offset, not by pointer, because the vector moves its storage as
// it grows.
struct GlyphSet {
  int size = 0;
  int lineHeight = 0;
  int halfAdvance = 0;        // a blank cell for ASCII or a stray byte
  std::vector<Glyph> glyphs;  // sorted by code point
  std::vector<unsigned char> mask;
};

// Index i here belongs to glyphSets[i]; SetFor and NearestFontSize rely on there being two sizes,
// the smaller first.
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
  std::sort(codePoints.begin(), codePoints.end());
  // std::unique drops only neighbouring duplicates, hence the sort before it. The sorted order
  // also carries over to GlyphSet::glyphs, where FindGlyph searches by halves.
  codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());
  return codePoints;
}

// Copies the ink of an 8-bit solid rendering (index 0 is the background) into the set's mask.
void KeepMask(SDL_Surface* rendered, Glyph& glyph, GlyphSet& set) {
  glyph.width = rendered->w;
  // Rows below the line height are cut off, so a glyph stays within its line.
  glyph.height = std::min(rendered->h, set.lineHeight);
  glyph.maskOffset = set.mask.size();
  SDL_LockSurface(rendered);
  for (int row = 0; row < glyph.height; ++row) {
    // SDL may pad its rows, so the source advances by pitch, while the mask is packed at exactly
    // width bytes a row.
    const auto* source = static_cast<const unsigned char*>(rendered->pixels) + row * rendered->pitch;
    for (int column = 0; column < glyph.width; ++column) {
      set.mask.push_back(source[column] != 0 ? 1 : 0);
    }
  }
  SDL_UnlockSurface(rendered);
}

// Appends at the end, so code points must arrive in ascending order. One the font does not provide
// is left out, and drawing later treats it as a blank.
void AddGlyph(TTF_Font* font, char32_t codePoint, GlyphSet& set) {
  int advance = 0;
  if (TTF_GlyphIsProvided32(font, codePoint) == 0 ||
      TTF_GlyphMetrics32(font, codePoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
    return;
  }
  Glyph glyph;
  glyph.codePoint = codePoint;
  glyph.advance = advance;
  SDL_Surface* rendered = TTF_RenderGlyph32_Solid(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (rendered != nullptr) {
    KeepMask(rendered, glyph, set);
    SDL_FreeSurface(rendered);
  }
  set.glyphs.push_back(glyph);
}

// Result: the glyph of the code point in the set, or nullptr when the atlas lacks it.
const Glyph* FindGlyph(const GlyphSet& set, char32_t codePoint) {
  const auto found =
      std::lower_bound(set.glyphs.begin(), set.glyphs.end(), codePoint,
                       [](const Glyph& glyph, char32_t wanted) { return glyph.codePoint < wanted; });
  return found != set.glyphs.end() && found->codePoint == codePoint ? &*found : nullptr;
}

void BuildGlyphSet(TTF_Font* font, int size, const std::vector<char32_t>& codePoints, GlyphSet& set) {
  TTF_SetFontSize(font, size);
  set.size = size;
  set.lineHeight = TTF_FontHeight(font);
  for (char32_t codePoint : codePoints) AddGlyph(font, codePoint, set);
  const Glyph* space = FindGlyph(set, U' ');
  // The space sets the blank cell. A font without a usable one gets half the size, such as 8 at
  // size 16.
  set.halfAdvance = space != nullptr && space->advance > 0 ? space->advance : size / 2;
}

const GlyphSet& SetFor(int size) {
  return glyphSets[NearestFontSize(size) == kSizes[0] ? 0 : 1];
}

// Result: the advance of a cell the atlas has no glyph for.
int BlankAdvance(const GlyphSet& set, char32_t codePoint) {
  // With a halfAdvance of 8, a missing ASCII character or invalid byte takes 8 pixels and any
  // other missing character 16, the full-width cell.
  return codePoint < 0x80 || codePoint == kInvalidCodePoint ? set.halfAdvance : 2 * set.halfAdvance;
}

// The clip must already lie within the surface, as no other bounds are checked. A glyph 10 wide at
// x -3 with the clip starting at 0 fills columns 0 to 6 from mask columns 3 to 9.
void CopyGlyph(SDL_Surface* target, const SDL_Rect& clip, int x, int y, const Glyph& glyph,
               const GlyphSet& set, Uint32 pixel) {
  const int left = std::max(x, clip.x);
  const int right = std::min(x + glyph.width, clip.x + clip.w);
  const int top = std::max(y, clip.y);
  const int bottom = std::min(y + glyph.height, clip.y + clip.h);
  for (int row = top; row < bottom; ++row) {
    const unsigned char* ink =
        set.mask.data() + glyph.maskOffset + static_cast<std::size_t>((row - y) * glyph.width);
    auto* line = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(target->pixels) + row * target->pitch);
    for (int column = left; column < right; ++column) {
      if (ink[column - x] != 0) line[column] = pixel;
    }
  }
}

}  // namespace

bool BuildTextAtlas(const char* fontPath) {
  FreeTextAtlas();
  // FreeType reads the font in many small pieces; from memory that costs no system calls.
  const MappedFile file(fontPath);
  // The mapping is tested first, so TTF_Init does not run without a file and this return owes no
  // TTF_Quit.
  if (file.Data() == nullptr || TTF_Init() != 0) {
    LogLine("text: cannot read font %s", fontPath);
    return false;
  }
  // SDL reads the mapped bytes in place, so file must live until the font is closed. The 1 hands
  // the stream to SDL_ttf, which frees it even when opening fails.
  TTF_Font* font =
      TTF_OpenFontRW(SDL_RWFromConstMem(file.Data(), static_cast<int>(file.Size())), 1, kSizes[0]);
  if (font == nullptr) {
    LogLine("text: cannot open font %s: %s", fontPath, TTF_GetError());
    TTF_Quit();
    return false;
  }
  // Glyphs are placed one by one by their own advance, so spacing between particular pairs would
  // have no place in the atlas.
  TTF_SetFontKerning(font, 0);
  TTF_SetFontHinting(font, TTF_HINTING_NONE);  // IPAGothic looks the same without, and renders faster
  const Uint64 started = SDL_GetTicks64();
  const std::vector<char32_t> codePoints = AtlasCodePoints();
  for (std::size_t i = 0; i < kSizes.size(); ++i) BuildGlyphSet(font, kSizes[i], codePoints, glyphSets[i]);
  TTF_CloseFont(font);
  TTF_Quit();
  LogLine("text: %zu characters at sizes 16 and 32 rendered in %llu ms", codePoints.size(),
          static_cast<unsigned long long>(SDL_GetTicks64() - started));
  return true;
}

void FreeTextAtlas() {
  for (GlyphSet& set : glyphSets) set = GlyphSet{};
}

// The boundary is the midpoint, 24: size 23 gives 16, and 24 gives 32.
int NearestFontSize(int size) {
  return size < (kSizes[0] + kSizes[1]) / 2 ? kSizes[0] : kSizes[1];
}

void DrawGlyphs(SDL_Surface* target, const SDL_Rect& clip, int x, int y, const char* text, int size,
                Uint32 pixel) {
  const GlyphSet& set = SetFor(size);
  // CopyGlyph writes whole Uint32 pixels, so other surface depths are turned away.
  if (target->format->BytesPerPixel != 4 || set.glyphs.empty()) return;
  SDL_Rect bounds{0, 0, target->w, target->h};
  SDL_Rect inside{};
  // The intersection with the surface's own bounds is what keeps CopyGlyph from writing outside
  // its pixels.
  if (SDL_IntersectRect(&clip, &bounds, &inside) == SDL_FALSE) return;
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

}  // namespace tavolen::platform::sdl
