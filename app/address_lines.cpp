/*
 * Turns port-mapping news into two finished strings, so that drawing only has to test each for
 * emptiness.
 */
#include "app/address_lines.h"

#include <cstdio>

#include "app/game_state.h"
#include "platform/draw.h"

namespace tavolen {

void FormatAddressLines(const platform::PortMappingNews& news, AddressLines& lines) {
  // Clears both lines first, so an address missing from this news leaves no older text behind.
  lines = AddressLines{};
  const bool v4 = news.lanIPv4[0] != '\0';
  const bool v6 = news.lanIPv6[0] != '\0';
  if (v4 || v6) {
    // The two-space gap appears only when both addresses are present.
    std::snprintf(lines.lan, sizeof lines.lan, "IP.dat（LAN）: %s%s%s", news.lanIPv4, v4 && v6 ? "  " : "",
                  news.lanIPv6);
  }
  if (news.publicAddress[0] != '\0') {
    std::snprintf(lines.internet, sizeof lines.internet, "IP.dat（インターネット）: %s", news.publicAddress);
  }
}

void DrawAddressLines(const AddressLines& lines) {
  if (lines.lan[0] != '\0') platform::DrawText(kAddressLinesX, kLanLineY, lines.lan, whiteText);
  if (lines.internet[0] != '\0') platform::DrawText(kAddressLinesX, kInternetLineY, lines.internet, whiteText);
}

}  // namespace tavolen
