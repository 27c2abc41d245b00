// Who gives way when the layer already holds as many accepted connections as it may and another comes
// in. Connections are counted by the host they come from, so one host that opens many fills only its
// own share and never pushes out a client from another address. Only the files of platform/tcp/
// include this.
#pragma once

#include <asio/ip/address.hpp>
#include <chrono>
#include <cstdint>

namespace tavolen::platform::tcp_detail {

struct Connection;

// The host a peer counts as: an IPv4 address by itself (an IPv4-mapped one as its IPv4 address), an
// IPv6 address by its /64, the block one household or one machine is handed.
struct PeerGroup {
  bool isV6 = false;
  std::uint64_t bits = 0;  // the IPv4 address, or the first 64 bits of the IPv6 one
};

bool operator==(const PeerGroup& a, const PeerGroup& b);

// Result: the host the address counts as.
PeerGroup GroupOf(const asio::ip::address& address);

// How long an accepted connection is kept to deliver its first whole frame while others press, unless
// the cap leaves no other choice.
inline constexpr auto kFirstFrameGrace = std::chrono::milliseconds(2000);

// Chooses what to close so that a connection arriving now from newcomer may be taken while the cap on
// held accepted connections is reached. Only connections that have not delivered a whole frame are
// ever chosen. The one that costs the most goes: from the host holding the most (the newcomer counted
// with its host); within it, one whose grace is over (the oldest first) before one still in its grace
// (the newest first, so the newcomer itself before any older one of its host).
// Result: the held connection to close, or nullptr when the newcomer is to be closed.
Connection* ConnectionToGiveWay(const PeerGroup& newcomer, std::chrono::steady_clock::time_point now);

}  // namespace tavolen::platform::tcp_detail
