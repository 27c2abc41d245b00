// The Server's wait screen below the role menu: what the other player puts in IP.dat, on the LAN and
// from the internet, as the port-mapping helper learns it.
#pragma once

#include "platform/port_mapping.h"

namespace tavolen {

struct AddressLines {
  char lan[128] = {};       // "" until this machine's LAN address is known
  char internet[128] = {};  // "" until the router forwards the port to a public address
};

inline constexpr int kAddressLinesX = 240;  // the role menu's prompt and cursor stand at x 240
inline constexpr int kLanLineY = 412;       // below the role menu's last item (y 360, 32 pixels high)
inline constexpr int kInternetLineY = 436;

// Writes the lines for news; a line stays empty when there is nothing to give for it.
void FormatAddressLines(const platform::PortMappingNews& news, AddressLines& lines);

// Draws the lines that are not empty, at size 16 in white.
void DrawAddressLines(const AddressLines& lines);

}  // namespace tavolen
