// This machine's own addresses on its LAN, found by asking the system which source address it would use
// on the default route: a UDP socket is connected, which sends nothing.
#pragma once

#include "platform/port_mapping.h"

namespace tavolen::platform {

// Writes the LAN IPv4 address and a global IPv6 address (when the machine has one) into news; leaves a
// text empty when there is none.
void FindLanAddresses(PortMappingNews& news);

}  // namespace tavolen::platform
