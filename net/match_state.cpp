/*
 * Holds each role's connection state and turns received bytes into a checked move. A poll calls
 * DecodeReceivedMove only after ReceiveFrame returned more than 0, because the buffer keeps the
 * bytes of earlier frames. Refusals are counted per connection, so EndRefusalCount must run while
 * the handle still names the connection that is ending.
 */
#include "net/match_state.h"

#include <algorithm>

#include "net/waiting_clients.h"
#include "platform/log.h"
#include "platform/tcp.h"
#include "rules/board.h"

namespace tavolen {
namespace net_detail {
namespace {

int matchPort = kGamePort;

// Refused moves of one connection that are logged one by one; the rest are only counted.
constexpr int kLoggedRefusals = 5;

// Counts a refused move. Result: true when it is one of the first of its connection, to be logged.
bool RefusalToLog(RoleState& role) {
  // Refusals 1 to 5 return true; the 6th writes the notice once and returns false, as do all later
  // ones until the count is reset.
  ++role.refusedMoves;
  if (role.refusedMoves == kLoggedRefusals + 1) {
    platform::LogLine("Network: further refused moves on connection %d are counted, not logged", role.handle);
  }
  return role.refusedMoves <= kLoggedRefusals;
}

}  // namespace

RoleState& ClientState() {
  static RoleState state;
  return state;
}

RoleState& ServerState() {
  static RoleState state;
  return state;
}

int MatchPort() {
  return matchPort;
}

int ReceiveFrame(RoleState& role) {
  if (role.handle == -1) return 0;
  if (platform::GetNetWorkFrameLength(role.handle) <= 0) return 0;
  const int taken = platform::NetWorkRecvFrame(role.handle, role.receiveBuffer.data(),
                                               static_cast<int>(role.receiveBuffer.size()));
  // A negative result becomes 0, so callers need only test for zero.
  return std::max(taken, 0);
}

int DecodeReceivedMove(RoleState& role, RemoteMove* move) {
  const int column = DecodeMoveDigit(role.receiveBuffer[0]);
  const int row = DecodeMoveDigit(role.receiveBuffer[1]);
  // The range check comes first, so the board is only asked about cells that lie on it.
  if (!OnBoard(column, row)) {
    if (RefusalToLog(role))
      platform::LogLine("Network: a received move (%d, %d) lies off the board and is not applied", column,
                        row);
    return 0;
  }
  if (board.At(column, row) != Empty) {
    if (RefusalToLog(role))
      platform::LogLine("Network: a received move (%d, %d) is onto an occupied cell and is not applied",
                        column, row);
    return 0;
  }
  move->column = column;
  move->row = row;
  return 1;
}

void EndRefusalCount(RoleState& role) {
  // Up to 5 refusals were each logged already, so a total would add nothing.
  if (role.refusedMoves > kLoggedRefusals) {
    platform::LogLine("Network: %d received moves were refused on connection %d", role.refusedMoves,
                      role.handle);
  }
  role.refusedMoves = 0;
}

}  // namespace net_detail

void ResetNetworkMatch() {
  // Fresh states forget the handles without closing them, so connections must be closed
  // beforehand.
  net_detail::ClientState() = net_detail::RoleState{};
  net_detail::ServerState() = net_detail::RoleState{};
  net_detail::ResetClientWatch();
  net_detail::matchPort = kGamePort;
}

void SetMatchPort(int port) {
  net_detail::matchPort = port;
}

}  // namespace tavolen
