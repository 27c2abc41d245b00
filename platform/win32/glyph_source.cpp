// The game's glyphs rendered by GDI, one bit per pixel, from IPAGothic. The font file ships beside the
// program (ipag.ttf) and is added for this process alone; no font of the system stands in for it.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/core/os.h"
#include "platform/log.h"
#include "platform/win32/wide_text.h"

namespace tavolen::platform::os {
namespace {

constexpr const wchar_t* kFontFile = L"ipag.ttf";
// The family's English and Japanese names; GDI reports one or the other.
constexpr const wchar_t* kFaceNames[] = {L"IPAGothic", L"IPAゴシック"};

std::wstring fontPath;
bool fontAdded = false;
HDC dc = nullptr;
HFONT font = nullptr;
HGDIOBJ originalFont = nullptr;
std::vector<unsigned char> bits;

// Result: the path of the font file in the program's own folder.
std::wstring FontBesideProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return kFontFile;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t folderEnd = path.find_last_of(L"\\/");
  return (folderEnd == std::wstring::npos ? std::wstring() : path.substr(0, folderEnd + 1)) + kFontFile;
}

// Result: true when the font selected into the DC is IPAGothic (GDI substitutes another face silently).
bool IsGameFace() {
  wchar_t face[LF_FACESIZE] = L"";
  GetTextFaceW(dc, LF_FACESIZE, face);
  for (const wchar_t* wanted : kFaceNames) {
    if (std::wcscmp(face, wanted) == 0) return true;
  }
  LogLine("text: GDI chose the face %s rather than IPAGothic", win32::Utf8Text(face).c_str());
  return false;
}

}  // namespace

bool OpenFont() {
  CloseFont();
  fontPath = FontBesideProgram();
  const std::string shownPath = win32::Utf8Text(fontPath.c_str());
  if (GetFileAttributesW(fontPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
    LogLine("text: no IPAGothic font at %s; text will not be drawn", shownPath.c_str());
    return false;
  }
  fontAdded = AddFontResourceExW(fontPath.c_str(), FR_PRIVATE, nullptr) > 0;
  dc = fontAdded ? CreateCompatibleDC(nullptr) : nullptr;
  if (dc == nullptr) {
    LogLine("text: cannot load font %s; text will not be drawn", shownPath.c_str());
    CloseFont();
    return false;
  }
  LogLine("text: font %s", shownPath.c_str());
  return true;
}

bool SetGlyphSize(int size, int* ascent, int* lineHeight) {
  if (dc == nullptr) return false;
  // A negative height asks for the em, not the cell, to be `size` pixels, as FreeType's pixel size does.
  HFONT sized =
      CreateFontW(-size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_ONLY_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, kFaceNames[0]);
  if (sized == nullptr) return false;
  const HGDIOBJ previous = SelectObject(dc, sized);
  if (originalFont == nullptr) originalFont = previous;
  if (font != nullptr) DeleteObject(font);
  font = sized;
  TEXTMETRICW metrics{};
  if (!IsGameFace() || !GetTextMetricsW(dc, &metrics)) return false;
  *ascent = metrics.tmAscent;
  *lineHeight = metrics.tmHeight;
  return true;
}

bool RenderGlyph(char32_t codePoint, GlyphBits* glyph) {
  if (dc == nullptr || font == nullptr || codePoint > 0xFFFF) return false;
  const auto character = static_cast<wchar_t>(codePoint);
  WORD index = 0;
  if (GetGlyphIndicesW(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
      index == 0xFFFF)
    return false;
  GLYPHMETRICS metrics{};
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const DWORD size = GetGlyphOutlineW(dc, character, GGO_BITMAP, &metrics, 0, nullptr, &identity);
  if (size == GDI_ERROR) return false;
  bits.assign(size, 0);
  if (size > 0 &&
      GetGlyphOutlineW(dc, character, GGO_BITMAP, &metrics, size, bits.data(), &identity) == GDI_ERROR)
    return false;
  glyph->advance = metrics.gmCellIncX;
  glyph->left = metrics.gmptGlyphOrigin.x;
  glyph->top = metrics.gmptGlyphOrigin.y;
  // A blank character (a space) has no bitmap at all.
  glyph->width = size > 0 ? static_cast<int>(metrics.gmBlackBoxX) : 0;
  glyph->rows = size > 0 ? static_cast<int>(metrics.gmBlackBoxY) : 0;
  glyph->pitch = static_cast<int>((metrics.gmBlackBoxX + 31) / 32 * 4);  // rows end on 32-bit boundaries
  glyph->bits = bits.data();
  return true;
}

void CloseFont() {
  if (dc != nullptr && originalFont != nullptr) SelectObject(dc, originalFont);
  if (font != nullptr) DeleteObject(font);
  if (dc != nullptr) DeleteDC(dc);
  if (fontAdded) RemoveFontResourceExW(fontPath.c_str(), FR_PRIVATE, nullptr);
  dc = nullptr;
  font = nullptr;
  originalFont = nullptr;
  fontAdded = false;
  bits.clear();
  bits.shrink_to_fit();
}

}  // namespace tavolen::platform::os
