#include "platform/core/utf8.h"

namespace tavolen::platform::core {
namespace {

// Result: how many continuation bytes follow a lead byte, or -1 when it cannot start a sequence.
int ContinuationCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

// Result: the smallest code point that a sequence of this many continuation bytes may encode.
char32_t SmallestFor(int continuations) {
  if (continuations == 1) return 0x80;
  if (continuations == 2) return 0x800;
  return 0x10000;
}

}  // namespace

char32_t NextCodePoint(const char** text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(*text);
  const unsigned char lead = bytes[0];
  if (lead == 0) return 0;
  const int continuations = ContinuationCount(lead);
  ++*text;
  if (continuations <= 0) return continuations == 0 ? char32_t{lead} : kInvalidCodePoint;
  char32_t value = lead & (0x3Fu >> continuations);
  for (int i = 1; i <= continuations; ++i) {
    if ((bytes[i] & 0xC0u) != 0x80u) return kInvalidCodePoint;  // also stops at a zero byte
    value = (value << 6) | (bytes[i] & 0x3Fu);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < SmallestFor(continuations) || value > 0x10FFFF || surrogate) return kInvalidCodePoint;
  *text += continuations;
  return value;
}

}  // namespace tavolen::platform::core
