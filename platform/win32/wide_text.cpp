/*
 * Converts text between UTF-8 and UTF-16: one call measures the result, a second fills a string of
 * that size.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <cstring>

namespace tavolen::platform::win32 {

std::wstring WideText(const char* utf8) {
  // MultiByteToWideChar fails on a length of 0, so empty text returns here.
  if (utf8 == nullptr || *utf8 == '\0') return {};
  const int length = static_cast<int>(std::strlen(utf8));
  const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8, length, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, length, text.data(), wide);
  return text;
}

std::string Utf8Text(const wchar_t* wide) {
  if (wide == nullptr || *wide == L'\0') return {};
  const int length = static_cast<int>(std::wcslen(wide));
  // The length leaves out the terminator, so none is counted: L"é" gives 2 bytes.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), bytes, nullptr, nullptr);
  return text;
}

}  // namespace tavolen::platform::win32
