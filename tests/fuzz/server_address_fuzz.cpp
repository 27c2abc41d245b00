// Fuzzes the server-address file: FindServerPort, ParseServerAddress and ParseServerHost on arbitrary
// line bytes, and ReadServerAddress on the same bytes written as ./IP.dat, all checked against a plain
// reference of the format: the first line (before the first LF and a CR before it, at most 255 bytes);
// a port after its last ':' (white space after it dropped) when that ':' follows the ']' of a line that
// begins with '[', or is the line's only ':', which must then be 1 to 5 digits of 1 to 65535; before it,
// four '.'-separated segments, each read like atol clamped to signed 32 bits, of which the low 8 bits are
// kept, unless the line holds ':' or begins with '['; otherwise, white space around it dropped, an IPv6
// address (in brackets or not) or a host name.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "net/server_address.h"

namespace {

using tavolen::platform::IPv4Address;

constexpr std::size_t kLineLimit = 255;
constexpr std::uint8_t kUntouched = 0xEE;

void Require(bool holds) {
  if (!holds) std::abort();
}

bool IsSpace(char byte) {
  return byte == ' ' || byte == '\t' || (byte >= 0x0A && byte <= 0x0D);
}

// Result: the segment's number, clamped to the signed 32-bit range.
std::int64_t SegmentNumber(const std::string& segment) {
  std::size_t at = 0;
  while (at < segment.size() && IsSpace(segment[at])) ++at;
  std::int64_t sign = 1;
  if (at < segment.size() && (segment[at] == '+' || segment[at] == '-')) sign = segment[at++] == '-' ? -1 : 1;
  std::int64_t value = 0;
  for (; at < segment.size() && segment[at] >= '0' && segment[at] <= '9'; ++at) {
    value = std::min<std::int64_t>(value * 10 + (segment[at] - '0'), std::int64_t{1} << 40);
  }
  return std::clamp<std::int64_t>(sign * value, INT32_MIN, INT32_MAX);
}

// Result: the address the text up to its first zero byte holds, or nothing without exactly four
// segments or in an IPv6 form (a ':', or a '[' first after white space).
std::optional<IPv4Address> ExpectedAddress(std::string text) {
  text = text.substr(0, text.find('\0'));
  const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
  if (text.find(':') != std::string::npos || (first != std::string::npos && text[first] == '[')) {
    return std::nullopt;
  }
  std::vector<std::string> segments(1);
  for (const char byte : text) {
    if (byte == '.') {
      segments.emplace_back();
    } else {
      segments.back() += byte;
    }
  }
  if (segments.size() != 4) return std::nullopt;
  IPv4Address address{};
  for (std::size_t i = 0; i < 4; ++i) {
    address.bytes[i] =
        static_cast<std::uint8_t>(static_cast<std::uint64_t>(SegmentNumber(segments[i])) & 0xFF);
  }
  return address;
}

void RequireSame(int result, const IPv4Address& got, const std::optional<IPv4Address>& expected) {
  Require(result == (expected ? 1 : 0));
  for (std::size_t i = 0; i < 4; ++i) Require(got.bytes[i] == (expected ? expected->bytes[i] : kUntouched));
}

// The line exactly as long as the parser may read: at most 255 bytes, unterminated when the input
// has that many, so that a read past the limit lands outside the allocation.
void FuzzParse(const std::uint8_t* data, std::size_t size) {
  const std::size_t kept = std::min(size, kLineLimit);
  std::vector<char> line(data, data + kept);
  if (kept < kLineLimit) line.push_back('\0');
  line.shrink_to_fit();
  IPv4Address address;
  std::memset(address.bytes, kUntouched, sizeof address.bytes);
  const int result = tavolen::ParseServerAddress(line.data(), &address);
  RequireSame(result, address,
              ExpectedAddress(std::string(line.begin(), line.begin() + static_cast<long>(kept))));
}

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts(1);
  for (const char byte : text) {
    if (byte == at) {
      parts.emplace_back();
    } else {
      parts.back() += byte;
    }
  }
  return parts;
}

bool AllOf(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

constexpr const char* kDigits = "0123456789";
constexpr const char* kHex = "0123456789abcdefABCDEF";
constexpr const char* kLetterDigitHyphen = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-";

// Result: true when the label is a number the system would read in an IPv4 address.
bool Numeric(const std::string& label) {
  if (label.size() >= 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X'))
    return AllOf(label.substr(2), kHex);
  return AllOf(label, kDigits);
}

bool HostName(std::string name) {
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name.empty() || name.size() > 253) return false;
  const std::vector<std::string> labels = Split(name, '.');
  for (const std::string& label : labels) {
    if (label.empty() || label.size() > 63 || !AllOf(label, kLetterDigitHyphen)) return false;
    if (label.front() == '-' || label.back() == '-') return false;
  }
  return !Numeric(labels.back());
}

bool IPv6Like(const std::string& text) {
  const std::size_t percent = text.find('%');
  const std::string address = text.substr(0, percent);
  if (address.find(':') == std::string::npos || !AllOf(address, "0123456789abcdefABCDEF:.")) return false;
  if (percent == std::string::npos) return true;
  const std::string zone = text.substr(percent + 1);
  return !zone.empty() && AllOf(zone, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.");
}

// Result: the host a line that is not four segments names (white space around it dropped, brackets
// around an IPv6 address dropped), or nothing.
std::optional<std::string> ExpectedHost(std::string text) {
  text = text.substr(0, text.find('\0'));
  const char* space = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(space) - first + 1);
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    text = text.substr(1, text.size() - 2);
    return IPv6Like(text) ? std::optional<std::string>(text) : std::nullopt;
  }
  return IPv6Like(text) || HostName(text) ? std::optional<std::string>(text) : std::nullopt;
}

void FuzzParseHost(const std::uint8_t* data, std::size_t size) {
  const std::size_t kept = std::min(size, kLineLimit);
  std::vector<char> line(data, data + kept);
  if (kept < kLineLimit) line.push_back('\0');
  line.shrink_to_fit();
  std::array<char, 256> host{};
  host.fill('#');
  const int result = tavolen::ParseServerHost(line.data(), host);
  const std::optional<std::string> expected =
      ExpectedHost(std::string(line.begin(), line.begin() + static_cast<long>(kept)));
  Require(result == (expected ? 1 : 0));
  if (expected) {
    Require(std::string(host.data()) == *expected);
  } else {
    Require(host[0] == '#' && host[255] == '#');
  }
}

struct ExpectedPort {
  int port;            // 1 to 65535, 0 for none, -1 for one that is not a port
  std::size_t before;  // bytes before the port's ':' (the whole text when there is none)
};

// Result: the port the text up to its first zero byte ends in.
ExpectedPort PortOf(std::string text) {
  text = text.substr(0, text.find('\0'));
  const char* space = " \t\n\v\f\r";
  const std::size_t lastKept = text.find_last_not_of(space);
  if (lastKept == std::string::npos) return {0, text.size()};
  const std::size_t colon = text.rfind(':', lastKept);
  if (colon == std::string::npos) return {0, text.size()};
  const std::size_t first = text.find_first_not_of(space);
  const bool bracketed = first < colon && text[first] == '[';
  if (bracketed ? text[colon - 1] != ']' : text.find(':') != colon) return {0, text.size()};
  const std::string digits = text.substr(colon + 1, lastKept - colon);
  if (digits.empty() || digits.size() > 5 || !AllOf(digits, kDigits)) return {-1, colon};
  const int port = std::atoi(digits.c_str());
  return {port >= 1 && port <= 65535 ? port : -1, colon};
}

void FuzzPort(const std::uint8_t* data, std::size_t size) {
  const std::size_t kept = std::min(size, kLineLimit);
  std::vector<char> line(data, data + kept);
  if (kept < kLineLimit) line.push_back('\0');
  line.shrink_to_fit();
  int hostLength = -1;
  const int port = tavolen::FindServerPort(line.data(), &hostLength);
  const ExpectedPort expected = PortOf(std::string(line.begin(), line.begin() + static_cast<long>(kept)));
  Require(port == expected.port);
  Require(hostLength == static_cast<int>(expected.before));
}

struct ExpectedServer {
  std::optional<IPv4Address> ipv4;
  std::optional<std::string> host;
  int port = 0;
};

// The first line of the file as the client sees it: the bytes before the first LF among the first 255,
// without a CR just before it; a line that is empty, holds a zero byte or ends in what is not a port is
// refused; before its port, four segments are an IPv4 address, anything else a host or nothing.
ExpectedServer ExpectedFromFile(const std::uint8_t* data, std::size_t size) {
  std::string line(data, data + std::min(size, kLineLimit));
  const std::size_t end = line.find('\n');
  if (end != std::string::npos) line.resize(end > 0 && line[end - 1] == '\r' ? end - 1 : end);
  if (line.empty() || line.find('\0') != std::string::npos) return {};
  const ExpectedPort port = PortOf(line);
  if (port.port < 0) return {};
  line.resize(port.before);
  ExpectedServer expected{ExpectedAddress(line), std::nullopt, port.port};
  if (!expected.ipv4) expected.host = ExpectedHost(line);
  return expected;
}

void FuzzFile(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(tavolen::kServerAddressPath, "wb");
  Require(file != nullptr);
  Require(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
  tavolen::ServerAddress server;
  std::memset(server.ipv4.bytes, kUntouched, sizeof server.ipv4.bytes);
  const int result = tavolen::ReadServerAddress(&server);
  const ExpectedServer expected = ExpectedFromFile(data, size);
  if (expected.host) {
    Require(result == 1 && std::string(server.host.data()) == *expected.host);
    Require(server.port == expected.port);
    return;
  }
  RequireSame(result, server.ipv4, expected.ipv4);
  Require(server.host[0] == '\0');
  Require(result == 0 || server.port == expected.port);
}

std::string scratchDirectory;

void RemoveScratch() {
  std::remove(tavolen::kServerAddressPath);
  if (!scratchDirectory.empty()) ::rmdir(scratchDirectory.c_str());
}

}  // namespace

// ./IP.dat is written in a scratch directory of its own, which becomes the working directory (so the
// corpus and artifact paths given to the fuzzer must be absolute).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/tavolen-fuzz-address-XXXXXX";
  Require(::mkdtemp(pattern) != nullptr);
  scratchDirectory = pattern;
  Require(::chdir(pattern) == 0);
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzPort(data, size);
  FuzzParse(data, size);
  FuzzParseHost(data, size);
  FuzzFile(data, size);
  return 0;
}
