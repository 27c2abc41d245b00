// The check libnatpmp leaves out: it takes any datagram from the gateway as a whole reply and reads its
// fields from a 16-byte buffer whatever the datagram's size, so a short one would hand over bytes that
// never arrived.
#pragma once

namespace tavolen::platform {

inline constexpr int kPublicAddressReplySize = 12;
inline constexpr int kMappingReplySize = 16;

// Result: true when a datagram of size bytes, whose first bytes are head (at least min(size, 4) of
// them), may go to libnatpmp as the reply of expectedSize bytes: exactly that size, or an error reply (a
// nonzero result code) of at least 8 bytes, the fields libnatpmp reads from one.
bool NatPmpReplyFits(const unsigned char* head, int size, int expectedSize);

}  // namespace tavolen::platform
