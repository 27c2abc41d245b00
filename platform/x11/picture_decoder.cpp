// Pictures are decoded straight into the form that draws fastest onto the back screen (no intermediate
// copy: start-up time is mostly memory touched for the first time):
// - with an alpha channel (or a transparent palette entry) that is really used: blended;
// - with an alpha channel that is opaque everywhere: copied;
// - without alpha: copied, with pure black left out (the colour key) when it has any.
#include "platform/x11/picture_decoder.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>

#include "platform/x11/png_header.h"

namespace tavolen::platform::x11 {
namespace {

// Result: true when the image has a pixel whose bits under mask equal value (wanted) or differ from it
// (wanted false).
bool HasPixel(const Image& image, Pixel mask, Pixel value, bool wanted) {
  for (int row = 0; row < image.height; ++row) {
    const Pixel* pixels = image.Row(row);
    for (int column = 0; column < image.width; ++column) {
      if (((pixels[column] & mask) == value) == wanted) return true;
    }
  }
  return false;
}

// Result: how a decoded picture is drawn (see the top of the file).
DrawForm DrawingForm(const Image& image, bool hasAlpha) {
  if (hasAlpha) return HasPixel(image, 0xFF000000u, 0xFF000000u, false) ? DrawForm::Blend : DrawForm::Copy;
  return HasPixel(image, 0x00FFFFFFu, 0, true) ? DrawForm::Keyed : DrawForm::Copy;
}

// Decodes the file as 0xAARRGGBB words (opaque when it has no alpha channel) into picture.
// Result: true on success.
bool DecodePng(std::FILE* file, DecodedPicture* picture, bool* hasAlpha) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  bool decoded = false;
  if (png_image_begin_read_from_stdio(&png, file) != 0) {
    *hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_BGRA;  // the byte order of 0xAARRGGBB words on little-endian machines
    const int width = static_cast<int>(png.width);
    const int height = static_cast<int>(png.height);
    picture->memory = PixelMemory(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    picture->image = Image{picture->memory.Data(), width, height, width, DrawForm::Copy};
    decoded = picture->memory.Data() != nullptr &&
              png_image_finish_read(&png, nullptr, picture->memory.Data(), 0, nullptr) != 0;
  }
  png_image_free(&png);
  return decoded;
}

}  // namespace

DecodeResult DecodePicture(const char* path, DecodedPicture* picture) {
  *picture = DecodedPicture{};
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    // A file that is there but cannot be read counts as undecodable, not as missing.
    return access(path, F_OK) == 0 ? DecodeResult::Undecodable : DecodeResult::Missing;
  }
  unsigned char header[kPngHeaderBytes] = {};
  const std::size_t count = std::fread(header, 1, sizeof header, file);
  bool hasAlpha = false;
  const bool decoded = !PngHeaderTooLarge(header, count) && std::fseek(file, 0, SEEK_SET) == 0 &&
                       DecodePng(file, picture, &hasAlpha);
  std::fclose(file);
  if (!decoded) {
    *picture = DecodedPicture{};
    return DecodeResult::Undecodable;
  }
  picture->image.form = DrawingForm(picture->image, hasAlpha);
  return DecodeResult::Decoded;
}

}  // namespace tavolen::platform::x11
