#include "net/match_state.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/tcp.h"
#include "rules/board.h"

namespace tavolen {
namespace net_detail {
namespace {

int matchPort = kGamePort;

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
  return std::max(taken, 0);
}

int DecodeReceivedMove(const RoleState& role, RemoteMove* move) {
  const int column = DecodeMoveDigit(role.receiveBuffer[0]);
  const int row = DecodeMoveDigit(role.receiveBuffer[1]);
  if (!OnBoard(column, row)) {
    platform::LogLine("Network: a received move (%d, %d) lies off the board and is not applied", column, row);
    return 0;
  }
  if (board.At(column, row) != Empty) {
    platform::LogLine("Network: a received move (%d, %d) is onto an occupied cell and is not applied", column,
                      row);
    return 0;
  }
  move->column = column;
  move->row = row;
  return 1;
}

}  // namespace net_detail

void ResetNetworkMatch() {
  net_detail::ClientState() = net_detail::RoleState{};
  net_detail::ServerState() = net_detail::RoleState{};
  net_detail::matchPort = kGamePort;
}

void SetMatchPort(int port) {
  net_detail::matchPort = port;
}

}  // namespace tavolen
