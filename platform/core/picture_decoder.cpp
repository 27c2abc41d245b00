// Pictures are decoded straight into the form that draws fastest onto the back screen (no intermediate
// copy: start-up time is mostly memory touched for the first time):
// - with an alpha channel (or a transparent palette entry) that is really used: blended;
// - with an alpha channel that is opaque everywhere: copied;
// - without alpha: copied, with pure black left out (the colour key) when it has any.
#include "platform/core/picture_decoder.h"

#include <cstdio>

#include "platform/core/os.h"
#include "platform/core/png_header.h"

namespace tavolen::platform::core {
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

// Result: true when the file at path starts with a PNG header that claims an absurd size.
bool ClaimsTooLarge(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;  // the decoder tells missing from unreadable
  unsigned char header[kPngHeaderBytes] = {};
  const std::size_t count = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  return PngHeaderTooLarge(header, count);
}

}  // namespace

DecodeResult DecodePicture(const char* path, DecodedPicture* picture) {
  *picture = DecodedPicture{};
  if (ClaimsTooLarge(path)) return DecodeResult::Undecodable;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  const os::PngResult result = os::DecodePng(path, &picture->memory, &width, &height, &hasAlpha);
  if (result == os::PngResult::Missing) return DecodeResult::Missing;
  if (result != os::PngResult::Decoded || picture->memory.Data() == nullptr) {
    *picture = DecodedPicture{};
    return DecodeResult::Undecodable;
  }
  picture->image = Image{picture->memory.Data(), width, height, width, DrawForm::Copy};
  picture->image.form = DrawingForm(picture->image, hasAlpha);
  return DecodeResult::Decoded;
}

}  // namespace tavolen::platform::core
