/*
 * Checks a PNG's signature and reads its two size fields at fixed offsets, without decoding any of
 * the picture.
 */
#include "platform/core/png_header.h"

#include <cstring>

namespace tavolen::platform::core {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Result: the big-endian 32-bit number stored at bytes.
std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

}  // namespace

bool PngHeaderTooLarge(const unsigned char* bytes, std::size_t count) {
  // The length is tested first because the reads below reach byte 23, the last byte of the height.
  if (count < kPngHeaderBytes) return false;
  if (std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return false;
  if (std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
  return BigEndian32(bytes + 16) > kLargestPictureSide || BigEndian32(bytes + 20) > kLargestPictureSide;
}

}  // namespace tavolen::platform::core
