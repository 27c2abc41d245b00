// The client's side of a network match: it plays Black, connects with its first move and keeps that
// connection for the match.
#include <algorithm>
#include <array>

#include "net/match_state.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "platform/tcp.h"

namespace tavolen {

using net_detail::ClientState;

namespace {

// Sends the move on the client's connection while it lasts, whatever ./IP.dat says now: the file may be
// gone or half rewritten, and a move that waited for it would be lost with the match still connected.
// Result: true when the move went on it, false when there is no established connection.
bool SendOnTheMatchConnection(net_detail::RoleState& client, int column, int row) {
  if (client.handle == -1 || platform::NetWorkLost(client.handle) != 0) return false;
  if (client.reuseLoggedFor != client.handle) {
    platform::LogLine(
        "%s is read again only to make a new connection: moves go on the connection made "
        "at the first move",
        kServerAddressPath);
    client.reuseLoggedFor = client.handle;
  }
  const auto message = EncodeMoveMessage(column, row);
  platform::NetWorkSend(client.handle, message.data(), kMoveMessageSize);
  return true;
}

}  // namespace

void ClientSendMove(int column, int row) {
  net_detail::RoleState& client = ClientState();
  if (SendOnTheMatchConnection(client, column, row)) return;
  net_detail::EndRefusalCount(client);
  ServerAddress server;
  if (ReadServerAddress(&server) == 0) {
    client.handle = -1;
    return;
  }
  const int port = server.port != 0 ? server.port : net_detail::MatchPort();
  client.handle = server.host[0] == '\0' ? platform::ConnectNetWork(server.ipv4, port)
                                         : platform::ConnectNetWork(server.host.data(), port);
  if (client.handle == -1) return;
  const auto message = EncodeMoveMessage(column, row);
  platform::NetWorkSend(client.handle, message.data(), kMoveMessageSize);
}

int ClientPollMove(RemoteMove* move) {
  net_detail::RoleState& client = ClientState();
  if (net_detail::ReceiveFrame(client) == 0) return 0;
  // The buffer need not hold a zero byte, so it is drawn from a terminated copy.
  std::array<char, net_detail::kReceiveBufferSize + 1> text{};
  std::copy(client.receiveBuffer.begin(), client.receiveBuffer.end(), text.begin());
  platform::DrawText(0, 0, text.data(), platform::ColourOf(255, 255, 255));
  platform::Present();
  return net_detail::DecodeReceivedMove(client, move);
}

void CloseClientConnection() {
  net_detail::EndRefusalCount(ClientState());
  platform::CloseNetWork(ClientState().handle);
  ClientState().handle = -1;
}

}  // namespace tavolen
