// The server's side of a network match: it plays White, waits for the client before its match starts
// and, at shutdown, for the client to go.
#include "net/match_state.h"
#include "net/waiting_clients.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/tcp.h"

namespace tavolen {

using net_detail::ServerState;

// Each wait looks for what it waits for before it pumps: a pump may sleep, and what is already there
// would then wait with it. The wait ends at the first connection still there or holding data; the
// connections accepted from then on are watched too until one of them delivers the client's first move
// (ServerPollMove), so that a probe holding its connection cannot keep the client out.
void WaitForClient(void (*eachPass)()) {
  platform::ListenNetWork(net_detail::MatchPort());
  net_detail::RoleState& server = ServerState();
  server.handle = -1;
  net_detail::StartClientWatch();
  for (;;) {
    if (eachPass != nullptr) eachPass();
    if (platform::CheckKey(platform::kKeyEscape) != 0) break;
    server.handle = net_detail::WatchWaitingClients();
    if (server.handle != -1) return;
    if (platform::ProcessMessage() != 0) break;
  }
  net_detail::EndClientWatch();
}

void ServerSendMove(int column, int row) {
  const int handle = ServerState().handle;
  if (handle == -1) return;
  const auto message = EncodeMoveMessage(column, row);
  platform::NetWorkSend(handle, message.data(), kMoveMessageSize);
}

int ServerPollMove(RemoteMove* move) {
  net_detail::RoleState& server = ServerState();
  if (net_detail::WatchingClients()) server.handle = net_detail::WatchWaitingClients();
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
  // Before the client's first move no connection is the match's: the watched ones are closed.
  if (net_detail::WatchingClients()) {
    net_detail::EndClientWatch();
    ServerState().handle = -1;
  }
  const int handle = ServerState().handle;
  while (!LossReported(handle) && platform::ProcessMessage() == 0) {
  }
  net_detail::EndRefusalCount(ServerState());
  platform::DrawText(0, 16, "切断しました", platform::ColourOf(255, 255, 255));
  platform::Present();
  platform::WaitForKey();
}

}  // namespace tavolen
