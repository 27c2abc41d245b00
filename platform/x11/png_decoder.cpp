// PNG files decoded with libpng's simplified API.
#include <png.h>
#include <unistd.h>

#include <cstdio>

#include "platform/core/os.h"

namespace tavolen::platform::os {
namespace {

// Decodes the file as 0xAARRGGBB words (opaque when it has no alpha channel) into pixels.
// Result: true on success.
bool DecodeFile(std::FILE* file, core::PixelMemory* pixels, int* width, int* height, bool* hasAlpha) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  bool decoded = false;
  if (png_image_begin_read_from_stdio(&png, file) != 0) {
    *hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_BGRA;  // the byte order of 0xAARRGGBB words on little-endian machines
    *width = static_cast<int>(png.width);
    *height = static_cast<int>(png.height);
    *pixels = core::PixelMemory(static_cast<std::size_t>(png.width) * png.height);
    decoded =
        pixels->Data() != nullptr && png_image_finish_read(&png, nullptr, pixels->Data(), 0, nullptr) != 0;
  }
  png_image_free(&png);
  return decoded;
}

}  // namespace

PngResult DecodePng(const char* path, core::PixelMemory* pixels, int* width, int* height, bool* hasAlpha) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    // A file that is there but cannot be read counts as undecodable, not as missing.
    return access(path, F_OK) == 0 ? PngResult::Undecodable : PngResult::Missing;
  }
  const bool decoded = DecodeFile(file, pixels, width, height, hasAlpha);
  std::fclose(file);
  return decoded ? PngResult::Decoded : PngResult::Undecodable;
}

}  // namespace tavolen::platform::os
