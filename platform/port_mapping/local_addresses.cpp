#include "platform/port_mapping/local_addresses.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <cstdio>
#include <string>

#include "platform/port_mapping/address_class.h"

namespace tavolen::platform {
namespace {

// The source address the system would use towards target, or an empty text. Connecting a UDP socket
// only chooses the route; no packet leaves.
std::string SourceAddressTowards(asio::io_context& io, const char* target) {
  asio::error_code error;
  const asio::ip::udp::endpoint remote(asio::ip::make_address(target, error), 9);
  asio::ip::udp::socket socket(io);
  socket.open(remote.protocol(), error);
  if (error) return {};
  socket.connect(remote, error);
  if (error) return {};
  const asio::ip::udp::endpoint local = socket.local_endpoint(error);
  if (error) return {};
  return local.address().to_string();
}

}  // namespace

void FindLanAddresses(PortMappingNews& news) {
  asio::io_context io;
  // Addresses of the documentation ranges: only the route towards them is looked up.
  const std::string v4 = SourceAddressTowards(io, "192.0.2.1");
  const AddressClass v4Class = ClassifyAddress(v4.c_str());
  if (v4Class != AddressClass::Invalid && v4Class != AddressClass::Unspecified) {
    std::snprintf(news.lanIPv4, sizeof news.lanIPv4, "%s", v4.c_str());
  }
  const std::string v6 = SourceAddressTowards(io, "2001:db8::1");
  if (ReachableFromOutside(ClassifyAddress(v6.c_str()))) {
    std::snprintf(news.lanIPv6, sizeof news.lanIPv6, "%s", v6.c_str());
  }
}

}  // namespace tavolen::platform
