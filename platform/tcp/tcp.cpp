// The TCP operations the game calls, over the connection table in layer.h.
#include "platform/tcp.h"

#include <algorithm>
#include <asio/ip/v6_only.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/tcp/layer.h"

namespace tavolen::platform {
namespace {

using namespace tcp_detail;
using Clock = std::chrono::steady_clock;

constexpr auto kCloseFlushTimeout = std::chrono::milliseconds(1000);

// Opens the acceptor on endpoint (an IPv6 one as a dual-stack socket, which takes IPv4 clients too) and
// starts listening. Result: true when listening; false with error saying why.
bool OpenAcceptor(asio::ip::tcp::acceptor& acceptor, const asio::ip::tcp::endpoint& endpoint,
                  asio::error_code& error) {
  acceptor.open(endpoint.protocol(), error);
  if (!error && endpoint.protocol() == asio::ip::tcp::v6())
    acceptor.set_option(asio::ip::v6_only(false), error);
#ifdef _WIN32
  // Windows lets another socket that asks for SO_REUSEADDR bind a port that is listened on, and take its
  // clients; exclusive use keeps the port ours, and makes a port another program holds fail here.
  using ExclusiveAddressUse = asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
  if (!error) acceptor.set_option(ExclusiveAddressUse(true), error);
#else
  // The port can be bound again at once after a match, though its last connections linger in TIME_WAIT.
  if (!error) acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
#endif
  if (!error) acceptor.bind(endpoint, error);
  // The system's largest backlog: a burst of connects waits in the kernel's queue until the next service
  // accepts (and closes what is over the caps). With a short queue the system drops the handshakes that
  // find it full, and each such client tries again only a second later.
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  // Each service takes what waits without blocking.
  if (!error) acceptor.non_blocking(true, error);
  if (!error) return true;
  asio::error_code ignored;
  acceptor.close(ignored);
  return false;
}

// Listens on port with IPv6 and IPv4 on one socket, or on IPv4 alone (logged) where that fails: the
// system has no IPv6 (or cannot take IPv4 on an IPv6 socket), or another program holds the port on
// IPv6 alone. Result: 0 when listening; -1 when not (logged).
int OpenListener(Layer& layer, unsigned short port) {
  asio::error_code error;
  layer.acceptor.emplace(layer.io);
  if (OpenAcceptor(*layer.acceptor, asio::ip::tcp::endpoint(asio::ip::tcp::v6(), port), error)) return 0;
  // A port that is not allowed is not allowed for IPv4 either.
  if (error != asio::error::access_denied) {
    const asio::error_code sixError = error;
    layer.acceptor.emplace(layer.io);
    if (OpenAcceptor(*layer.acceptor, asio::ip::tcp::endpoint(asio::ip::tcp::v4(), port), error)) {
      LogLine(sixError == asio::error::address_in_use
                  ? "TCP: port %u is taken on IPv6 (%s); listening on IPv4 only"
                  : "TCP: no IPv6 to listen on port %u (%s); listening on IPv4 only",
              port, sixError.message().c_str());
      return 0;
    }
  }
  LogLine("TCP: cannot listen on port %u: %s", port, error.message().c_str());
  return -1;
}

}  // namespace

int ListenNetWork(int port) {
  Drive();
  Layer& layer = TheLayer();
  asio::error_code error;
  if (layer.acceptor && layer.acceptor->is_open()) {
    const auto bound = layer.acceptor->local_endpoint(error);
    if (!error && bound.port() == port) return 0;
    layer.acceptor->close(error);
  }
  if (port < 0 || port > 65535) {
    LogLine("TCP: cannot listen on port %d: no such port", port);
    return -1;
  }
  if (OpenListener(layer, static_cast<unsigned short>(port)) != 0) return -1;
  Drive();
  return 0;
}

int NextAcceptedNetWork() {
  Drive();
  Connection* oldest = nullptr;
  for (Connection& connection : TheLayer().connections) {
    if (connection.handle < 0 || !connection.accepted || connection.acceptReported) continue;
    if (oldest == nullptr || connection.handle < oldest->handle) oldest = &connection;
  }
  if (oldest == nullptr) return -1;
  oldest->acceptReported = true;
  return oldest->handle;
}

int NextLostNetWork() {
  Drive();
  Connection* oldest = nullptr;
  for (Connection& connection : TheLayer().connections) {
    if (connection.handle < 0 || connection.lostOrder == 0) continue;
    if (oldest == nullptr || connection.lostOrder < oldest->lostOrder) oldest = &connection;
  }
  if (oldest == nullptr) return -1;
  oldest->lostOrder = 0;
  return oldest->handle;
}

int NetWorkLost(int handle) {
  Drive();
  const Connection* connection = Find(handle);
  if (connection == nullptr) return -1;
  return connection->state == LinkState::Lost ? 1 : 0;
}

int GetNetWorkDataLength(int handle) {
  Drive();
  const Connection* connection = Find(handle);
  return connection == nullptr ? -1 : connection->reader.Waiting();
}

int NetWorkRecv(int handle, void* buffer, int count) {
  Drive();
  Connection* connection = Find(handle);
  if (connection == nullptr || (buffer == nullptr && count != 0)) return -1;
  return connection->reader.Take(buffer, count);
}

int GetNetWorkFrameLength(int handle) {
  Drive();
  const Connection* connection = Find(handle);
  return connection == nullptr ? -1 : connection->reader.OldestFrame();
}

int NetWorkRecvFrame(int handle, void* buffer, int size) {
  Drive();
  Connection* connection = Find(handle);
  if (connection == nullptr || (buffer == nullptr && size != 0)) return -1;
  return connection->reader.TakeFrame(buffer, size);
}

int NetWorkSend(int handle, const void* bytes, int count) {
  Drive();
  Connection* connection = Find(handle);
  if (connection == nullptr || connection->state != LinkState::Established) return -1;
  if ((bytes == nullptr && count != 0) || connection->sendQueue.AppendFrame(bytes, count) == 0) {
    LogLine("TCP: a frame of %d bytes for connection %d was not queued (limit %d, %d bytes waiting)", count,
            handle, kMaxFramePayload, connection->sendQueue.Size());
    return -1;
  }
  StartWriting(*connection);
  return 0;
}

void CloseNetWork(int handle) {
  Drive();
  Connection* connection = Find(handle);
  if (connection == nullptr) return;
  DriveUntil(
      [connection] {
        return connection->state != LinkState::Established || connection->sendQueue.Size() == 0;
      },
      Clock::now() + kCloseFlushTimeout);
  Release(*connection);
  Drive();
}

void CloseAllNetWork() {
  Layer& layer = TheLayer();
  asio::error_code ignored;
  if (layer.acceptor) layer.acceptor->close(ignored);
  for (Connection& connection : layer.connections) {
    if (connection.state != LinkState::Free && connection.state != LinkState::Draining) Release(connection);
  }
  Drive();
  layer.acceptor.reset();
}

void ServiceNetwork() {
  Drive(kAcceptsPerPump);
  TheLayer().newsSeen = TheLayer().news;
}

int NetworkNewsWaiting() {
  return TheLayer().news != TheLayer().newsSeen ? 1 : 0;
}

int NetworkWaitDescriptors(NetworkSocket* sockets, int max) {
  Layer& layer = TheLayer();
  int written = 0;
  if (written < max && layer.acceptor && layer.acceptor->is_open())
    sockets[written++] = static_cast<NetworkSocket>(layer.acceptor->native_handle());
  for (Connection& connection : layer.connections) {
    if (written >= max) break;
    // A connection whose reader is full is left out: its data waits until the program takes payload.
    if (connection.state == LinkState::Established && connection.reader.Room() > 0) {
      sockets[written++] = static_cast<NetworkSocket>(connection.socket->native_handle());
    }
  }
  return written;
}

}  // namespace tavolen::platform
