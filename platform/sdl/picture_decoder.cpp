// Pictures are decoded straight into the form that blits fastest onto the back screen (no intermediate
// copy: start-up time is mostly memory touched for the first time):
// - with an alpha channel (or a transparent palette entry) that is really used: ARGB, blended;
// - with an alpha channel that is opaque everywhere: ARGB, copied;
// - without alpha: XRGB, with pure black as the colour key when it has any.
#include "platform/sdl/picture_decoder.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl/back_screen.h"
#include "platform/sdl/png_header.h"

namespace tavolen::platform::sdl {
namespace {

// Result: true when a 32-bit surface has a pixel whose bits under mask equal value (wanted) or differ
// from it (wanted false).
bool HasPixel(SDL_Surface* picture, Uint32 mask, Uint32 value, bool wanted) {
  for (int row = 0; row < picture->h; ++row) {
    const auto* pixels = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(picture->pixels) +
                                                         row * picture->pitch);
    for (int column = 0; column < picture->w; ++column) {
      if (((pixels[column] & mask) == value) == wanted) return true;
    }
  }
  return false;
}

// Sets how a decoded picture is drawn (see the top of the file). A picture without alpha and without
// pure black needs no colour key, and is then copied row by row, which is much faster.
void SetDrawingForm(SDL_Surface* picture, bool hasAlpha) {
  const bool blended = hasAlpha && HasPixel(picture, 0xFF000000u, 0xFF000000u, false);
  SDL_SetSurfaceBlendMode(picture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (!hasAlpha && HasPixel(picture, 0x00FFFFFFu, 0, true)) {
    SDL_SetColorKey(picture, SDL_TRUE, SDL_MapRGB(picture->format, 0, 0, 0));
  }
}

// Result: the file decoded as ARGB8888, or as XRGB8888 (the back screen's format, copied fastest) when it
// has no alpha channel; nullptr when it cannot be decoded.
SDL_Surface* DecodePng(std::FILE* file, bool* hasAlpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  SDL_Surface* picture = nullptr;
  if (png_image_begin_read_from_stdio(&image, file) != 0) {
    *hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;  // the byte order of both formats in memory on little-endian machines
    const Uint32 format = *hasAlpha ? Uint32{SDL_PIXELFORMAT_ARGB8888} : kBackScreenFormat;
    picture = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                             32, format);
  }
  if (picture != nullptr && png_image_finish_read(&image, nullptr, picture->pixels, picture->pitch, nullptr) == 0) {
    SDL_FreeSurface(picture);
    picture = nullptr;
  }
  png_image_free(&image);
  return picture;
}

}  // namespace

DecodeResult DecodePicture(const char* path, SDL_Surface** picture) {
  *picture = nullptr;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    // A file that is there but cannot be read counts as undecodable, not as missing.
    return access(path, F_OK) == 0 ? DecodeResult::Undecodable : DecodeResult::Missing;
  }
  unsigned char header[kPngHeaderBytes] = {};
  const std::size_t count = std::fread(header, 1, sizeof header, file);
  bool hasAlpha = false;
  if (!PngHeaderTooLarge(header, count) && std::fseek(file, 0, SEEK_SET) == 0) {
    *picture = DecodePng(file, &hasAlpha);
  }
  std::fclose(file);
  if (*picture == nullptr) return DecodeResult::Undecodable;
  SetDrawingForm(*picture, hasAlpha);
  return DecodeResult::Decoded;
}

}  // namespace tavolen::platform::sdl
