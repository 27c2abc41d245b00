// The server's side of a network match: it plays White, waits for the client before its match starts
// and, at shutdown, for the client to go.
#include "net/match_state.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/tcp.h"

namespace tavolen {

using net_detail::ServerState;

void WaitForClient() {
  platform::ListenNetWork(net_detail::MatchPort());
  net_detail::RoleState& server = ServerState();
  server.handle = -1;
  if (platform::ProcessMessage() != 0) return;
  for (;;) {
    if (platform::CheckKey(platform::kKeyEscape) != 0) return;
    const int accepted = platform::NextAcceptedNetWork();
    if (accepted != -1) {
      server.handle = accepted;
      return;
    }
    if (platform::ProcessMessage() != 0) return;
  }
}

void ServerSendMove(int column, int row) {
  const int handle = ServerState().handle;
  if (handle == -1) return;
  const auto message = EncodeMoveMessage(column, row);
  platform::NetWorkSend(handle, message.data(), kMoveMessageSize);
}

int ServerPollMove(RemoteMove* move) {
  net_detail::RoleState& server = ServerState();
  if (net_detail::ReceiveFrame(server) == 0) return 0;
  return net_detail::DecodeReceivedMove(server, move);
}

void WaitForDisconnect() {
  const int handle = ServerState().handle;
  while (platform::ProcessMessage() == 0 && platform::NextLostNetWork() != handle) {
  }
  platform::DrawText(0, 16, "切断しました", platform::ColourOf(255, 255, 255));
  platform::Present();
  platform::WaitForKey();
}

}  // namespace tavolen
