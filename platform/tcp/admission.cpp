/*
 * Picks which accepted connection goes when a newcomer presses on the cap. Peers are reduced to
 * host keys, holdings are counted from the shared layer, and one pass keeps the costliest
 * candidate, starting from the newcomer. Nothing is closed here; the result only names the choice.
 */
#include "platform/tcp/admission.h"

#include "platform/tcp/layer.h"

namespace tavolen::platform::tcp_detail {
namespace {

using Clock = std::chrono::steady_clock;

// What keeping one connection costs, to compare it with the others.
struct Keeping {
  Connection* connection = nullptr;  // nullptr for the newcomer
  int heldByItsHost = 0;
  bool graceOver = false;
  Clock::time_point since;
};

// Result: true when keeping a costs more than keeping b.
bool CostsMore(const Keeping& a, const Keeping& b) {
  if (a.heldByItsHost != b.heldByItsHost) return a.heldByItsHost > b.heldByItsHost;
  if (a.graceOver != b.graceOver) return a.graceOver;
  // Equal times give false, so the choice already made stands.
  return a.graceOver ? a.since < b.since : a.since > b.since;
}

// Result: the accepted connections of this host the layer holds.
int HeldFrom(const PeerGroup& group) {
  int held = 0;
  for (const Connection& connection : TheLayer().connections)
    held += IsHeldAccepted(connection) && connection.group == group;
  return held;
}

}  // namespace

bool operator==(const PeerGroup& a, const PeerGroup& b) {
  return a.isV6 == b.isV6 && a.bits == b.bits;
}

PeerGroup GroupOf(const asio::ip::address& address) {
  PeerGroup group;
  // Must precede the plain IPv6 case: a mapped address begins with 64 zero bits, so all such peers
  // would share one group.
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    group.bits = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_uint();
  } else if (address.is_v6()) {
    group.isV6 = true;
    const asio::ip::address_v6::bytes_type bytes = address.to_v6().to_bytes();
    // First byte ends up highest: 2001:db8:0:1::5 gives 0x20010db800000001.
    for (int i = 0; i < 8; ++i) group.bits = (group.bits << 8) | bytes[static_cast<unsigned>(i)];
  } else {
    group.bits = address.to_v4().to_uint();
  }
  return group;
}

Connection* ConnectionToGiveWay(const PeerGroup& newcomer, Clock::time_point now) {
  // If its host holds 3 and another holds 4, both count 4, so grace and then arrival time decide.
  Keeping costliest{nullptr, HeldFrom(newcomer) + 1, false, now};
  for (Connection& connection : TheLayer().connections) {
    // Framed connections are passed over here yet still count in HeldFrom, raising the cost of
    // their host's others.
    if (!IsHeldAccepted(connection) || connection.framed) continue;
    // A lost connection gets no grace, however recently it arrived.
    const bool lost = connection.state == LinkState::Lost;
    const Keeping keeping{&connection, HeldFrom(connection.group) + (connection.group == newcomer ? 1 : 0),
                          lost || now - connection.acceptedAt >= kFirstFrameGrace, connection.acceptedAt};
    if (CostsMore(keeping, costliest)) costliest = keeping;
  }
  return costliest.connection;
}

}  // namespace tavolen::platform::tcp_detail
