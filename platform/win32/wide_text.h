// Win32 speaks UTF-16; the game's texts are UTF-8.
#pragma once

#include <string>

namespace tavolen::platform::win32 {

// Result: the UTF-8 text as UTF-16 (malformed bytes become U+FFFD); empty for nullptr.
std::wstring WideText(const char* utf8);

// Result: the UTF-16 text as UTF-8, for the log.
std::string Utf8Text(const wchar_t* wide);

}  // namespace tavolen::platform::win32
