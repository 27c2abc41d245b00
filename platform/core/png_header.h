// Looking at a PNG file's header before it is decoded, so an absurd picture is refused up front.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavolen::platform::core {

// Bytes of a PNG file that hold the signature and the width and height of its header chunk.
inline constexpr std::size_t kPngHeaderBytes = 24;

// The largest width or height a picture may have; the screen itself is 840 by 640.
inline constexpr std::uint32_t kLargestPictureSide = 4096;

// Result: true when the bytes start a PNG whose header chunk gives a width or a height over
// kLargestPictureSide. Bytes that are no PNG, or too few of them, give false: the decoder judges those.
bool PngHeaderTooLarge(const unsigned char* bytes, std::size_t count);

}  // namespace tavolen::platform::core
