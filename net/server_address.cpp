#include "net/server_address.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/file.h"
#include "platform/log.h"

namespace tavolen {
namespace {

// The first line holds at most this many bytes; the read buffer adds its zero byte.
constexpr int kLineLimit = 255;
constexpr int kSegmentCount = 4;

bool IsSegmentSpace(char byte) {
  return byte == ' ' || byte == '\t' || (byte >= 0x0A && byte <= 0x0D);
}

// Converts the segment [text, end) as atol does, clamped to the signed 32-bit range.
// Result: the value; a segment without digits gives 0.
std::int32_t SegmentValue(const char* text, const char* end) {
  while (text < end && IsSegmentSpace(*text)) ++text;
  bool negative = false;
  if (text < end && (*text == '+' || *text == '-')) negative = *text++ == '-';
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // enough to know a value is out of range
  std::int64_t magnitude = 0;
  for (; text < end && *text >= '0' && *text <= '9'; ++text) {
    if (magnitude < kLimit) magnitude = magnitude * 10 + (*text - '0');
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace

int ParseServerAddress(const char* line, platform::IPv4Address* address) {
  const char* end = line;
  while (end < line + kLineLimit && *end != '\0') ++end;
  std::array<const char*, kSegmentCount + 1> starts{};
  int segments = 1;
  starts[0] = line;
  for (const char* at = line; at < end; ++at) {
    if (*at != '.') continue;
    if (segments == kSegmentCount) return 0;
    starts[static_cast<unsigned>(segments++)] = at + 1;
  }
  if (segments != kSegmentCount) return 0;
  for (int i = 0; i < kSegmentCount; ++i) {
    const char* segmentEnd = i + 1 < kSegmentCount ? starts[static_cast<unsigned>(i + 1)] - 1 : end;
    const auto value = static_cast<std::uint32_t>(SegmentValue(starts[static_cast<unsigned>(i)], segmentEnd));
    address->bytes[i] = static_cast<std::uint8_t>(value & 0xFFu);
  }
  return 1;
}

int ReadServerAddress(platform::IPv4Address* address) {
  std::array<char, kLineLimit + 1> line{};
  const int length = platform::ReadFirstLine(kServerAddressPath, line.data(), static_cast<int>(line.size()));
  if (length < 0) {
    platform::LogLine("%s is missing or cannot be read: no connection", kServerAddressPath);
    return 0;
  }
  if (length == 0) {
    platform::LogLine("The first line of %s is empty: no connection", kServerAddressPath);
    return 0;
  }
  if (std::strlen(line.data()) != static_cast<std::size_t>(length)) {
    platform::LogLine("The first line of %s holds a zero byte: no connection", kServerAddressPath);
    return 0;
  }
  if (ParseServerAddress(line.data(), address) == 0) {
    platform::LogLine("The first line of %s does not hold four '.'-separated numbers: no connection",
                      kServerAddressPath);
    return 0;
  }
  return 1;
}

}  // namespace tavolen
