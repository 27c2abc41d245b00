// Writing small PNG files for tests without a PNG library: 8-bit samples, deflate's stored (uncompressed)
// blocks. Enough for test pictures, and the same on every OS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavolen::testing {

enum class PngColour : std::uint8_t { Rgb = 2, Palette = 3, Rgba = 6 };

struct PngPicture {
  int width = 0;
  int height = 0;
  PngColour colour = PngColour::Rgb;
  std::vector<std::uint8_t> samples;       // row by row: 3 bytes a pixel (Rgb), 4 (Rgba) or 1 index (Palette)
  std::vector<std::uint8_t> palette;       // Palette: 3 bytes an entry
  std::vector<std::uint8_t> paletteAlpha;  // Palette: alpha of the first entries (a tRNS chunk), or none
};

// Writes the picture as a PNG file. Result: true when the file was written.
bool WritePng(const std::string& path, const PngPicture& picture);

}  // namespace tavolen::testing
