// The game's glyphs rendered by FreeType from IPAGothic, one bit per pixel.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "platform/core/os.h"
#include "platform/log.h"
#include "platform/x11/font_file.h"
#include "platform/x11/mapped_file.h"

namespace tavolen::platform::os {
namespace {

FT_Library library = nullptr;
FT_Face face = nullptr;
// FreeType reads the face from this mapping without copying it, so it must outlive face.
std::unique_ptr<x11::MappedFile> fontFile;

// Result: a 26.6 fixed-point length rounded up to whole pixels.
int CeilPixels(FT_Pos length) {
  // Adding 63 before dropping the six fraction bits rounds up: 64 gives 1 pixel, 65 gives 2.
  return static_cast<int>((length + 63) >> 6);
}

}  // namespace

// Closes a font that is already open first; a failure once the mapping exists goes through
// CloseFont, so face is null again and the functions below return false.
bool OpenFont() {
  CloseFont();
  char path[1024];
  if (!x11::FindFontFile(path, sizeof path)) {
    LogLine("text: no IPAGothic font found (last tried %s); text will not be drawn", path);
    return false;
  }
  LogLine("text: font %s", path);
  // FreeType reads the font in many small pieces; from memory that costs no system calls.
  fontFile = std::make_unique<x11::MappedFile>(path);
  if (fontFile->Data() == nullptr || FT_Init_FreeType(&library) != 0) {
    LogLine("text: cannot read font %s", path);
    CloseFont();
    return false;
  }
  if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(fontFile->Data()),
                         static_cast<FT_Long>(fontFile->Size()), 0, &face) != 0) {
    LogLine("text: cannot open font %s", path);
    CloseFont();
    return false;
  }
  return true;
}

// The descender is negative below the baseline, so subtracting it adds height, and its shift
// rounds down: -130 becomes -3 and adds 3 pixels.
bool SetGlyphSize(int size, int* ascent, int* lineHeight) {
  if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
  *ascent = CeilPixels(face->size->metrics.ascender);
  *lineHeight = *ascent - static_cast<int>(face->size->metrics.descender >> 6);
  return true;
}

bool RenderGlyph(char32_t codePoint, GlyphBits* glyph) {
  if (face == nullptr) return false;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  // Index 0 means the font has no glyph for the character.
  if (index == 0 ||
      FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) != 0)
    return false;
  const FT_GlyphSlot slot = face->glyph;
  if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  glyph->advance = CeilPixels(slot->advance.x);
  glyph->left = slot->bitmap_left;
  glyph->top = slot->bitmap_top;
  glyph->width = static_cast<int>(slot->bitmap.width);
  glyph->rows = static_cast<int>(slot->bitmap.rows);
  glyph->pitch = slot->bitmap.pitch;
  // Borrowed from the face's one glyph slot: the next RenderGlyph overwrites the bits and
  // CloseFont frees them, so they must be used or copied before.
  glyph->bits = slot->bitmap.buffer;
  return true;
}

void CloseFont() {
  // The face goes before its library, and the mapping last, because the face refers to both.
  if (face != nullptr) FT_Done_Face(face);
  if (library != nullptr) FT_Done_FreeType(library);
  face = nullptr;
  library = nullptr;
  fontFile.reset();
}

}  // namespace tavolen::platform::os
