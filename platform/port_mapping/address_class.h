// What kind of address an IPv4 or IPv6 address is, so that the Server's screen offers only addresses
// another player can reach: a router's "public" address that is itself private or shared means the
// router sits behind another NAT.
#pragma once

namespace tavolen::platform {

enum class AddressClass {
  Invalid,        // not an address
  Unspecified,    // 0.0.0.0, ::
  Loopback,       // 127/8, ::1
  LinkLocal,      // 169.254/16, fe80::/10
  Private,        // 10/8, 172.16/12, 192.168/16, fc00::/7 (unique local)
  Shared,         // 100.64/10, the carrier-grade NAT space
  Documentation,  // 192.0.2/24, 198.51.100/24, 203.0.113/24, 2001:db8::/32
  Multicast,      // 224/4, ff00::/8
  Reserved,       // 0/8, 240/4 (broadcast included), other special IPv4 blocks
  Global,         // everything else
};

// Result: the class of the address in text form ("203.0.113.5", "2001:db8::5"); an IPv4-mapped IPv6
// address is classed as its IPv4 address.
AddressClass ClassifyAddress(const char* text);

// Result: a short name of the class for the log ("private", "shared (carrier-grade NAT)", ...).
const char* AddressClassName(AddressClass type);

// Result: true when another player could reach an address of this class from the internet, so it may be
// offered on the screen: global ones, and the documentation ranges, which only test networks use.
bool ReachableFromOutside(AddressClass type);

}  // namespace tavolen::platform
