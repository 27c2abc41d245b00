// Fuzzes what the port-mapping helper reads from a router itself: the size check of a NAT-PMP reply
// (against a plain reference of the rule) and the classification of the public address text a router
// reports (any bytes: no crash, and an address offered to the internet is one that parses).
#include <asio/ip/address.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/port_mapping/address_class.h"
#include "platform/port_mapping/natpmp_reply.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

bool ReferenceFits(const std::uint8_t* bytes, std::size_t size, std::size_t expected) {
  if (size == expected) return true;
  if (size < 8 || size > expected) return false;
  return (bytes[2] | bytes[3]) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavolen::platform;
  for (const int expected : {kPublicAddressReplySize, kMappingReplySize}) {
    Require(NatPmpReplyFits(data, static_cast<int>(size), expected) ==
            ReferenceFits(data, size, static_cast<std::size_t>(expected)));
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  const AddressClass type = ClassifyAddress(text.c_str());
  Require(AddressClassName(type) != nullptr);
  asio::error_code error;
  asio::ip::make_address(text.c_str(), error);
  Require((type == AddressClass::Invalid) == static_cast<bool>(error));
  return 0;
}
