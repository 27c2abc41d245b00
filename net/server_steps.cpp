// The server's side of a network match: it plays White, waits for the client before its match starts
// and, at shutdown, for the client to go.
#include "net/match_state.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/tcp.h"

namespace tavolen {

using net_detail::ServerState;

namespace {

// Takes the accepted connections in turn, closing those already gone with nothing to read (the layer
// has logged each loss): a port probe, a scanner or a client that gave up must not become the match's
// connection, or the real client's moves would never be read. Result: the handle of the first one
// still there or holding data, or -1.
int NextLiveClient() {
  for (int accepted; (accepted = platform::NextAcceptedNetWork()) != -1;) {
    if (platform::NetWorkLost(accepted) != 1 || platform::GetNetWorkDataLength(accepted) > 0) return accepted;
    platform::CloseNetWork(accepted);
  }
  return -1;
}

}  // namespace

// Each wait looks for what it waits for before it pumps: a pump may sleep, and what is already there
// would then wait with it.
void WaitForClient(void (*eachPass)()) {
  platform::ListenNetWork(net_detail::MatchPort());
  net_detail::RoleState& server = ServerState();
  server.handle = -1;
  for (;;) {
    if (eachPass != nullptr) eachPass();
    if (platform::CheckKey(platform::kKeyEscape) != 0) return;
    const int accepted = NextLiveClient();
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

namespace {

// Takes every loss report queued. Result: true when one of them is the connection's (at once for -1,
// no connection), else false.
bool LossReported(int handle) {
  bool reported = handle == -1;
  for (int lost; (lost = platform::NextLostNetWork()) != -1;) reported = reported || lost == handle;
  return reported;
}

}  // namespace

void WaitForDisconnect() {
  const int handle = ServerState().handle;
  while (!LossReported(handle) && platform::ProcessMessage() == 0) {
  }
  net_detail::EndRefusalCount(ServerState());
  platform::DrawText(0, 16, "切断しました", platform::ColourOf(255, 255, 255));
  platform::Present();
  platform::WaitForKey();
}

}  // namespace tavolen
