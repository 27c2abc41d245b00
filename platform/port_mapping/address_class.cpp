/*
 * Parses an address text and sorts it into a class by comparing its leading bits with the
 * special-purpose ranges. IPv4 addresses go through a table of blocks, IPv6 addresses through a
 * chain of byte tests, and IPv4-mapped ones are sent back to the table. The defaults differ: an
 * IPv4 address in no block is Global, while an IPv6 address must lie in 2000::/3 to be Global.
 * ReachableFromOutside then reduces the class to a yes or no.
 */
#include "platform/port_mapping/address_class.h"

#include <array>
#include <asio/ip/address.hpp>
#include <cstdint>

namespace tavolen::platform {
namespace {

// One range: the leading length bits of prefix identify it. The remaining bits of prefix must be
// zero, or the masked comparison could never match.
struct IPv4Block {
  std::uint32_t prefix;
  int length;
  AddressClass type;
};

constexpr std::uint32_t Dotted(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return a << 24 | b << 16 | c << 8 | d;
}

// Checked in order: the first block holding the address gives its class.
constexpr IPv4Block kIPv4Blocks[] = {
    {Dotted(0, 0, 0, 0), 32, AddressClass::Unspecified},
    {Dotted(0, 0, 0, 0), 8, AddressClass::Reserved},
    {Dotted(10, 0, 0, 0), 8, AddressClass::Private},
    {Dotted(100, 64, 0, 0), 10, AddressClass::Shared},
    {Dotted(127, 0, 0, 0), 8, AddressClass::Loopback},
    {Dotted(169, 254, 0, 0), 16, AddressClass::LinkLocal},
    {Dotted(172, 16, 0, 0), 12, AddressClass::Private},
    {Dotted(192, 0, 0, 0), 24, AddressClass::Reserved},
    {Dotted(192, 0, 2, 0), 24, AddressClass::Documentation},
    {Dotted(192, 168, 0, 0), 16, AddressClass::Private},
    {Dotted(198, 18, 0, 0), 15, AddressClass::Reserved},
    {Dotted(198, 51, 100, 0), 24, AddressClass::Documentation},
    {Dotted(203, 0, 113, 0), 24, AddressClass::Documentation},
    {Dotted(224, 0, 0, 0), 4, AddressClass::Multicast},
    {Dotted(240, 0, 0, 0), 4, AddressClass::Reserved},
};

AddressClass ClassifyIPv4(std::uint32_t address) {
  for (const IPv4Block& block : kIPv4Blocks) {
    const std::uint32_t mask = block.length == 0 ? 0 : ~std::uint32_t{0} << (32 - block.length);
    if ((address & mask) == block.prefix) return block.type;
  }
  return AddressClass::Global;
}

AddressClass ClassifyIPv6(const asio::ip::address_v6& address) {
  if (address.is_v4_mapped()) {
    return ClassifyIPv4(asio::ip::make_address_v4(asio::ip::v4_mapped, address).to_uint());
  }
  const std::array<unsigned char, 16> bytes = address.to_bytes();
  if (address.is_unspecified()) return AddressClass::Unspecified;
  if (address.is_loopback()) return AddressClass::Loopback;
  if (bytes[0] == 0xff) return AddressClass::Multicast;
  // A /10 prefix ends inside the second byte, so only its top two bits are compared: fe80 to febf
  // match.
  if (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) return AddressClass::LinkLocal;
  // Ignoring the lowest bit of the first byte covers both fc and fd.
  if ((bytes[0] & 0xfe) == 0xfc) return AddressClass::Private;
  // Has to come before the 2000::/3 test, which would otherwise class 2001:db8::5 as Global.
  if (bytes[0] == 0x20 && bytes[1] == 0x01 && bytes[2] == 0x0d && bytes[3] == 0xb8) {
    return AddressClass::Documentation;
  }
  if ((bytes[0] & 0xe0) == 0x20) return AddressClass::Global;  // 2000::/3, the global unicast space
  return AddressClass::Reserved;
}

}  // namespace

AddressClass ClassifyAddress(const char* text) {
  asio::error_code error;
  // The overload with an error code reports unreadable text without throwing, so it becomes
  // Invalid here.
  const asio::ip::address address = asio::ip::make_address(text, error);
  if (error) return AddressClass::Invalid;
  // Only the dotted form of four numbers: Windows also reads "192.168.1" and the like as addresses.
  if (address.is_v4() && address.to_string() != text) return AddressClass::Invalid;
  if (address.is_v4()) return ClassifyIPv4(address.to_v4().to_uint());
  return ClassifyIPv6(address.to_v6());
}

const char* AddressClassName(AddressClass type) {
  switch (type) {
    case AddressClass::Invalid:
      return "not an address";
    case AddressClass::Unspecified:
      return "unspecified";
    case AddressClass::Loopback:
      return "loopback";
    case AddressClass::LinkLocal:
      return "link-local";
    case AddressClass::Private:
      return "private";
    case AddressClass::Shared:
      return "shared (carrier-grade NAT)";
    case AddressClass::Documentation:
      return "documentation";
    case AddressClass::Multicast:
      return "multicast";
    case AddressClass::Reserved:
      return "reserved";
    case AddressClass::Global:
      return "global";
  }
  // The switch has no default, so a compiler can warn when a new class lacks a name; this line
  // serves values outside the enumeration.
  return "unknown";
}

bool ReachableFromOutside(AddressClass type) {
  return type == AddressClass::Global || type == AddressClass::Documentation;
}

}  // namespace tavolen::platform
