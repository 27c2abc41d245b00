// Walking UTF-8 text one code point at a time, tolerating any bytes (text may come from the network).
#pragma once

namespace tavolen::platform::core {

inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Decodes the code point that starts at *text and moves *text past it. A malformed, overlong or
// truncated sequence, a surrogate or a value above U+10FFFF consumes one byte and gives
// kInvalidCodePoint. Never reads past the first zero byte. Result: the code point, 0 at the end.
char32_t NextCodePoint(const char** text);

}  // namespace tavolen::platform::core
