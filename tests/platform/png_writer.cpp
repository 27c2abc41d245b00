/*
 * Builds a whole PNG in memory and then writes it out in one go. The samples are cut into rows
 * with a filter byte each, the rows become a zlib stream, and the stream goes into an IDAT chunk
 * between the header chunks and IEND. Adler-32 covers the uncompressed rows and ends the stream,
 * while CRC-32 covers the type and data of each chunk.
 */
#include "tests/platform/png_writer.h"

#include <algorithm>
#include <fstream>

namespace tavolen::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stored block gives its length in 16 bits, so longer data needs several blocks.
constexpr std::size_t kLargestStoredBlock = 65535;

// Result: the CRC-32 of the bytes (the one of PNG chunks and zlib's gzip, polynomial 0xEDB88320).
std::uint32_t Crc32(const Bytes& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    // 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
    // mixed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

// Result: the Adler-32 checksum that ends a zlib stream.
std::uint32_t Adler32(const Bytes& bytes) {
  std::uint32_t low = 1;
  std::uint32_t high = 0;
  for (const std::uint8_t byte : bytes) {
    // Reducing at every byte keeps both sums below 65521, so each fits its 16 bits of the result.
    low = (low + byte) % 65521u;
    high = (high + low) % 65521u;
  }
  return (high << 16) | low;
}

void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the four type characters and the data, but not the length before them.
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBigEndian(out, Crc32(typed));
}

// Result: the bytes as a zlib stream of stored deflate blocks.
Bytes ZlibStored(const Bytes& raw) {
  Bytes stream{0x78, 0x01};
  std::size_t offset = 0;
  // The body runs once even for empty input, since a deflate stream needs a final block. 70000
  // bytes give a block of 65535 with flag 0, then one of 4465 with flag 1.
  do {
    const std::size_t length = std::min(kLargestStoredBlock, raw.size() - offset);
    const bool last = offset + length == raw.size();
    stream.push_back(last ? 1 : 0);
    const auto size = static_cast<std::uint16_t>(length);
    // Deflate wants the length and its complement low byte first, unlike PNG's own big-endian
    // numbers.
    for (const std::uint16_t field : {size, static_cast<std::uint16_t>(~size)}) {
      stream.push_back(static_cast<std::uint8_t>(field));
      stream.push_back(static_cast<std::uint8_t>(field >> 8));
    }
    stream.insert(stream.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                  raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  PutBigEndian(stream, Adler32(raw));
  return stream;
}

// Result: the rows, each after the filter byte 0 (none).
Bytes FilteredRows(const PngPicture& picture) {
  const std::size_t perPixel = picture.colour == PngColour::Rgba  ? 4
                               : picture.colour == PngColour::Rgb ? 3
                                                                  : 1;
  const std::size_t rowBytes = perPixel * static_cast<std::size_t>(picture.width);
  Bytes rows;
  for (int row = 0; row < picture.height; ++row) {
    rows.push_back(0);
    // The samples must hold rowBytes * height bytes, with no padding between rows.
    const auto first =
        picture.samples.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row));
    rows.insert(rows.end(), first, first + static_cast<std::ptrdiff_t>(rowBytes));
  }
  return rows;
}

}  // namespace

bool WritePng(const std::string& path, const PngPicture& picture) {
  Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBigEndian(header, static_cast<std::uint32_t>(picture.width));
  PutBigEndian(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {8, static_cast<std::uint8_t>(picture.colour), 0, 0, 0});
  PutChunk(file, "IHDR", header);
  if (picture.colour == PngColour::Palette) PutChunk(file, "PLTE", picture.palette);
  // PNG wants tRNS after PLTE and before IDAT, so the order of these calls matters.
  if (!picture.paletteAlpha.empty()) PutChunk(file, "tRNS", picture.paletteAlpha);
  PutChunk(file, "IDAT", ZlibStored(FilteredRows(picture)));
  PutChunk(file, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace tavolen::testing
