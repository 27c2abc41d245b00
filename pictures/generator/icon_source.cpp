// The window icons as a C++ source file: the icon painted at each size, written as 0xAARRGGBB words.
#include <array>
#include <cstdint>
#include <cstdio>

#include "icon.h"
#include "platform/icon_pixels.h"

namespace pictures {

namespace {

// Generates C++ text from the painted icon. WriteIconSource emits the file's head, then has
// WriteIconArray paint and print one array per side, and finally writes the table that refers to
// those arrays by name. The arrays must come before the table, and both take their names from the
// same kIconSides entries.
constexpr int kWordsPerLine = 8;

// Writes the array of one icon's pixels, named kIcon<side>.
void WriteIconArray(std::FILE* out, int side) {
  const Canvas icon = PaintIcon(side);
  std::fprintf(out, "const std::uint32_t kIcon%d[%d * %d] = {", side, side, side);
  int written = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::array<std::uint8_t, 4> p = icon.Rgba8(x, y);
      // Opaque red, bytes 255, 0, 0, 255, becomes 0xFFFF0000. The casts come before the shifts
      // because a byte promotes to int, where 255 << 24 would not fit.
      const std::uint32_t argb = static_cast<std::uint32_t>(p[3]) << 24 |
                                 static_cast<std::uint32_t>(p[0]) << 16 |
                                 static_cast<std::uint32_t>(p[1]) << 8 | p[2];
      // The count runs on across pixel rows, so a new line starts at words 0, 8, 16 and so on,
      // whatever the side.
      std::fprintf(out, "%s0x%08X,", written % kWordsPerLine == 0 ? "\n    " : " ",
                   static_cast<unsigned>(argb));
      ++written;
    }
  }
  std::fprintf(out, "\n};\n\n");
}

}  // namespace

bool WriteIconSource(const std::string& path) {
  using tavolen::platform::kIconCount;
  using tavolen::platform::kIconSides;
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) {
    return false;
  }
  std::fprintf(out,
               "// The game's icon for its window, made by the picture generator (scripts/make-pictures): do "
               "not edit.\n"
               "#include \"platform/icon_pixels.h\"\n\n"
               "namespace tavolen::platform {\n"
               "namespace {\n\n"
               "// clang-format off\n");
  for (const int side : kIconSides) {
    WriteIconArray(out, side);
  }
  std::fprintf(out, "// clang-format on\n\n}  // namespace\n\n");
  // These checks stop the generated file from compiling once the header's sides no longer match
  // the arrays written here.
  std::fprintf(out, "static_assert(kIconCount == %d);\n", kIconCount);
  for (int i = 0; i < kIconCount; ++i) {
    std::fprintf(out, "static_assert(kIconSides[%d] == %d);\n", i, kIconSides[i]);
  }
  std::fprintf(out, "\nconst IconPixels kIcons[kIconCount] = {");
  for (int i = 0; i < kIconCount; ++i) {
    std::fprintf(out, "%s{%d, kIcon%d}", i == 0 ? "" : ", ", kIconSides[i], kIconSides[i]);
  }
  std::fprintf(out, "};\n\n}  // namespace tavolen::platform\n");
  // Closing flushes the buffered text, so a failure of that last write is reported as well.
  return std::fclose(out) == 0;
}

}  // namespace pictures
