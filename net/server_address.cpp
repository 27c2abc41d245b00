#include "net/server_address.h"

#include <array>
#include <cstddef>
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

// Result: true when [line, end) holds ':' or begins (after white space) with '[': an IPv6 address, whose
// IPv4 tail ("::ffff:127.0.0.1") would otherwise read as four segments and name someone else.
bool IsIPv6Form(const char* line, const char* end) {
  const char* at = line;
  while (at < end && IsSegmentSpace(*at)) ++at;
  return (at < end && *at == '[') || std::memchr(line, ':', static_cast<std::size_t>(end - line)) != nullptr;
}

}  // namespace

int ParseServerAddress(const char* line, platform::IPv4Address* address) {
  const char* end = line;
  while (end < line + kLineLimit && *end != '\0') ++end;
  if (IsIPv6Form(line, end)) return 0;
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

namespace {

bool IsLetterOrDigit(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
}

bool IsHexDigit(char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F');
}

// Result: true when [text, end) is a number as the system reads one in an IPv4 address: decimal
// digits, or 0x and hex digits.
bool IsNumber(const char* text, const char* end) {
  const bool hex = end - text >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  for (const char* at = hex ? text + 2 : text; at < end; ++at) {
    if (!(hex ? IsHexDigit(*at) : *at >= '0' && *at <= '9')) return false;
  }
  return true;
}

// Result: true when [text, end) is a host name: labels of 1 to 63 letters, digits and hyphens, neither
// beginning nor ending with a hyphen, 253 bytes in all before an optional final '.', the last label
// not a number.
bool IsHostName(const char* text, const char* end) {
  if (end > text && end[-1] == '.') --end;
  if (end == text || end - text > 253) return false;
  const char* label = text;
  for (const char* at = text; at <= end; ++at) {
    if (at < end && *at != '.') {
      if (!IsLetterOrDigit(*at) && *at != '-') return false;
      continue;
    }
    const std::ptrdiff_t length = at - label;
    if (length < 1 || length > 63 || *label == '-' || at[-1] == '-') return false;
    if (at == end && IsNumber(label, at)) return false;
    label = at + 1;
  }
  return true;
}

// Result: true when [text, end) may be an IPv6 address: hex digits, ':' (at least one) and '.', then
// perhaps '%' and a zone of letters, digits, '-', '_' and '.'. The TCP layer reads the address itself.
bool LooksLikeIPv6(const char* text, const char* end) {
  bool colon = false;
  for (; text < end && *text != '%'; ++text) {
    colon = colon || *text == ':';
    if (!IsHexDigit(*text) && *text != ':' && *text != '.') return false;
  }
  if (text < end && ++text == end) return false;  // '%' without a zone
  for (; text < end; ++text) {
    if (!IsLetterOrDigit(*text) && *text != '-' && *text != '_' && *text != '.') return false;
  }
  return colon;
}

// Result: true when the line holds an ASCII letter, the mark of a host name.
bool HoldsALetter(const char* line) {
  for (; *line != '\0'; ++line) {
    if ((*line >= 'a' && *line <= 'z') || (*line >= 'A' && *line <= 'Z')) return true;
  }
  return false;
}

}  // namespace

int ParseServerHost(const char* line, std::array<char, 256>& host) {
  const char* begin = line;
  const char* end = line;
  while (end < line + kLineLimit && *end != '\0') ++end;
  while (begin < end && IsSegmentSpace(*begin)) ++begin;
  while (end > begin && IsSegmentSpace(end[-1])) --end;
  bool usable = false;
  if (end - begin >= 2 && *begin == '[' && end[-1] == ']') {
    usable = LooksLikeIPv6(++begin, --end);
  } else {
    usable = LooksLikeIPv6(begin, end) || IsHostName(begin, end);
  }
  if (!usable) return 0;
  const auto length = static_cast<std::size_t>(end - begin);
  std::memcpy(host.data(), begin, length);
  host[length] = '\0';
  return 1;
}

namespace {

constexpr int kHighestPort = 65535;

// Result: the port [text, end) names: 1 to 5 decimal digits of a value from 1 to 65535; else -1.
int PortValue(const char* text, const char* end) {
  if (end == text || end - text > 5) return -1;
  int value = 0;
  for (; text < end; ++text) {
    if (*text < '0' || *text > '9') return -1;
    value = value * 10 + (*text - '0');
  }
  return value >= 1 && value <= kHighestPort ? value : -1;
}

// Result: true when [line, end) begins, after white space, with '['.
bool BeginsWithBracket(const char* line, const char* end) {
  while (line < end && IsSegmentSpace(*line)) ++line;
  return line < end && *line == '[';
}

}  // namespace

int FindServerPort(const char* line, int* hostLength) {
  const char* end = line;
  while (end < line + kLineLimit && *end != '\0') ++end;
  *hostLength = static_cast<int>(end - line);
  const char* last = end;
  while (last > line && IsSegmentSpace(last[-1])) --last;
  const char* colon = last;
  while (colon > line && colon[-1] != ':') --colon;
  if (colon == line) return 0;
  --colon;  // now at the last ':'
  if (BeginsWithBracket(line, colon)) {
    if (colon[-1] != ']') return 0;
  } else if (std::memchr(line, ':', static_cast<std::size_t>(colon - line)) != nullptr) {
    return 0;
  }
  *hostLength = static_cast<int>(colon - line);
  return PortValue(colon + 1, last);
}

namespace {

// Ends the line at its first LF (and a CR before it), as a file with lone-LF line endings means it.
// Result: the new length.
int EndAtLineFeed(std::array<char, kLineLimit + 1>& line, int length) {
  const void* feed = std::memchr(line.data(), '\n', static_cast<std::size_t>(length));
  if (feed == nullptr) return length;
  length = static_cast<int>(static_cast<const char*>(feed) - line.data());
  if (length > 0 && line[static_cast<std::size_t>(length - 1)] == '\r') --length;
  line[static_cast<std::size_t>(length)] = '\0';
  return length;
}

}  // namespace

int ReadServerAddress(ServerAddress* server) {
  std::array<char, kLineLimit + 1> line{};
  int length = platform::ReadFirstLine(kServerAddressPath, line.data(), static_cast<int>(line.size()));
  if (length > 0) length = EndAtLineFeed(line, length);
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
  int hostLength = length;
  const int port = FindServerPort(line.data(), &hostLength);
  if (port < 0) {
    platform::LogLine("The first line of %s ends in a port that is not a number from 1 to %d: no connection",
                      kServerAddressPath, kHighestPort);
    return 0;
  }
  line[static_cast<std::size_t>(hostLength)] = '\0';
  if (ParseServerAddress(line.data(), &server->ipv4) == 1) {
    server->host[0] = '\0';
    server->port = port;
    if (HoldsALetter(line.data())) {
      const auto& bytes = server->ipv4.bytes;
      platform::LogLine(
          "The first line of %s has four '.'-separated parts, so it is read as the IPv4 "
          "address %u.%u.%u.%u (a host name with three dots needs a final '.')",
          kServerAddressPath, bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    return 1;
  }
  if (ParseServerHost(line.data(), server->host) == 1) {
    server->port = port;
    return 1;
  }
  platform::LogLine(
      "The first line of %s holds neither four '.'-separated numbers, an IPv6 address nor a host name: "
      "no connection",
      kServerAddressPath);
  return 0;
}

}  // namespace tavolen
