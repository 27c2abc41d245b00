// Decoding one PNG file into a picture ready to draw.
#pragma once

#include "platform/core/image.h"

namespace tavolen::platform::core {

enum class DecodeResult { Decoded, Missing, Undecodable };

// A decoded picture: its pixels and the view that draws them.
struct DecodedPicture {
  PixelMemory memory;
  Image image;
};

// Decodes the PNG file at path; a header that claims a side over 4096 pixels is refused unread.
// Touches no shared state and logs nothing, so it may run on any thread.
// Result: Decoded (*picture filled), Missing (no such file) or Undecodable (*picture left empty).
DecodeResult DecodePicture(const char* path, DecodedPicture* picture);

}  // namespace tavolen::platform::core
