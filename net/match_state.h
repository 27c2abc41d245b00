// What each role of a network match keeps between frames, and the receive step both polls share.
#pragma once

#include <array>
#include <cstdint>

#include "net/network_match.h"

namespace tavolen::net_detail {

inline constexpr int kReceiveBufferSize = 256;

struct RoleState {
  int handle = -1;
  int reuseLoggedFor = -1;  // client: the connection whose reuse the log has told of
  int refusedMoves = 0;     // received moves refused on the handle's connection
  // Zero at start and never cleared: a receive overwrites only as many bytes as it took.
  std::array<std::uint8_t, kReceiveBufferSize> receiveBuffer{};
};

RoleState& ClientState();
RoleState& ServerState();

// Result: the port the steps use (kGamePort unless a test chose another).
int MatchPort();

// Takes the oldest whole frame waiting on the role's handle into the start of its receive buffer: at most
// the buffer's 256 bytes, the rest of a longer frame is dropped; later frames wait for the next poll.
// After a pass one side moves twice in a row, so two messages can be waiting at one poll, and neither
// may be lost. Result: the number of bytes taken, 0 when no frame waited or there is no connection.
int ReceiveFrame(RoleState& role);

// Decodes bytes 0 and 1 of the receive buffer. Result: 1 when the move lies on the board on an Empty
// cell (written to *move), else 0: the move is refused, logged for the first few refusals of the
// connection and counted after them, so a peer streaming refused moves cannot fill the disk.
int DecodeReceivedMove(RoleState& role, RemoteMove* move);

// The role's connection has ended (or is being replaced): logs how many moves it had refused when some
// were only counted, and starts the count afresh.
void EndRefusalCount(RoleState& role);

}  // namespace tavolen::net_detail
