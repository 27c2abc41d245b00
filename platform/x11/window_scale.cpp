#include "platform/x11/window_scale.h"

#include <cstdlib>
#include <cstring>

namespace tavolen::platform::x11 {
namespace {

constexpr long kOrdinaryDpi = 96;

// Result: the whole number the text holds from its start (leading blanks allowed; anything after the
// digits, such as ".0", is ignored), or -1 when it holds none or one out of all reason.
long LeadingNumber(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  if (*text < '0' || *text > '9') return -1;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end - text > 6 ? -1 : value;
}

// Result: the value of the resource "Xft.dpi" in an X resource string ("name:\tvalue" lines), or -1.
long XftDpi(const char* resources) {
  static constexpr char kName[] = "Xft.dpi:";
  for (const char* line = resources; line != nullptr && *line != '\0';) {
    if (std::strncmp(line, kName, sizeof kName - 1) == 0) return LeadingNumber(line + sizeof kName - 1);
    line = std::strchr(line, '\n');
    if (line != nullptr) ++line;
  }
  return -1;
}

}  // namespace

int DesktopScale(const char* resources, const char* gdkScale) {
  if (gdkScale != nullptr) {
    const long wanted = LeadingNumber(gdkScale);
    if (wanted >= 1 && wanted <= kLargestScale &&
        std::strspn(gdkScale, " \t0123456789") == std::strlen(gdkScale))
      return static_cast<int>(wanted);
  }
  const long dpi = XftDpi(resources);
  if (dpi < kOrdinaryDpi || dpi >= kOrdinaryDpi * (kLargestScale + 1)) return 1;
  return static_cast<int>(dpi / kOrdinaryDpi);
}

}  // namespace tavolen::platform::x11
