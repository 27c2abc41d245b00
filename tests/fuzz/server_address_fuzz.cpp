// Fuzzes the server-address file: ParseServerAddress on arbitrary line bytes, and ReadServerAddress on
// the same bytes written as ./IP.dat, both checked against a plain reference of the format: the first
// line (before the first CR LF, at most 255 bytes), four '.'-separated segments, each read like atol
// clamped to signed 32 bits, of which the low 8 bits are kept.
#include <unistd.h>

#include <algorithm>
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
// segments.
std::optional<IPv4Address> ExpectedAddress(std::string text) {
  text = text.substr(0, text.find('\0'));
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

// The first line of the file as the client sees it: the bytes before the first CR LF among the first
// 255; a line that is empty or holds a zero byte is refused.
std::optional<IPv4Address> ExpectedFromFile(const std::uint8_t* data, std::size_t size) {
  std::string line(data, data + std::min(size, kLineLimit));
  const std::size_t end = line.find("\r\n");
  if (end != std::string::npos) line.resize(end);
  if (line.empty() || line.find('\0') != std::string::npos) return std::nullopt;
  return ExpectedAddress(line);
}

void FuzzFile(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(tavolen::kServerAddressPath, "wb");
  Require(file != nullptr);
  Require(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
  IPv4Address address;
  std::memset(address.bytes, kUntouched, sizeof address.bytes);
  const int result = tavolen::ReadServerAddress(&address);
  RequireSame(result, address, ExpectedFromFile(data, size));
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
  FuzzParse(data, size);
  FuzzFile(data, size);
  return 0;
}
