#include "platform/x11/font_file.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>

namespace tavolen::platform::x11 {
namespace {

constexpr const char* kFamily = "IPAGothic";
// Where Debian installs the face; looking there first spares start-up fontconfig's set-up.
constexpr const char* kDebianPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Result: true when the matched pattern really is the family asked for (fontconfig always matches
// something, often a face without Japanese glyphs).
bool IsWantedFamily(FcPattern* match) {
  for (int index = 0;; ++index) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, index, &family) != FcResultMatch) return false;
    if (strcasecmp(reinterpret_cast<const char*>(family), kFamily) == 0) return true;
  }
}

// Writes fontconfig's file for the family into path. Result: true when there is one.
bool AskFontconfig(char* path, std::size_t size) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  bool found = false;
  FcChar8* file = nullptr;
  if (match != nullptr && IsWantedFamily(match) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    std::snprintf(path, size, "%s", reinterpret_cast<const char*>(file));
    found = true;
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

}  // namespace

bool FindFontFile(char* path, std::size_t size) {
  std::snprintf(path, size, "%s", kDebianPath);
  if (access(path, R_OK) == 0) return true;
  return AskFontconfig(path, size) && access(path, R_OK) == 0;
}

}  // namespace tavolen::platform::x11
