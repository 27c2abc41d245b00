// The TCP operations the game calls, over the connection table in tcp_layer.
#include "platform/tcp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/tcp_layer.h"

namespace tavolen::platform {
namespace {

using namespace tcp_detail;
using Clock = std::chrono::steady_clock;

// Also spelled out as 2000 ms in the log text of ConnectNetWork; the two must change together.
constexpr auto kConnectTimeout = std::chrono::milliseconds(2000);
constexpr auto kCloseFlushTimeout = std::chrono::milliseconds(1000);

// Result: the established outgoing connection that was asked for address:port, or nullptr. The address
// asked for, not the peer's, is compared: the system may connect an address such as 0.0.0.0 to another.
Connection* FindEstablished(IPv4Address address, int port) {
  // Accepted connections are passed over, so a peer that connected to us is not handed out as our
  // own connection to it.
  for (Connection& connection : TheLayer().connections) {
    if (connection.state == LinkState::Established && !connection.accepted && connection.peerPort == port &&
        std::memcmp(connection.requested.bytes, address.bytes, sizeof address.bytes) == 0) {
      return &connection;
    }
  }
  return nullptr;
}

// Starts connecting the slot's new socket; the handler records the outcome in the slot.
// Result: 0 when the attempt is under way, -1 when the socket could not be opened (slot released).
int BeginConnect(Connection& connection, const asio::ip::tcp::endpoint& endpoint) {
  connection.socket.emplace(TheLayer().io);
  connection.state = LinkState::Connecting;
  connection.connectDone = false;
  asio::error_code error;
  connection.socket->open(asio::ip::tcp::v4(), error);
  if (error) {
    LogLine("TCP: no socket for a connection: %s", error.message().c_str());
    Release(connection);
    return -1;
  }
  // Counted before the start and taken back in the handler, so the count shows that a handler
  // holding a reference to this slot has yet to run. The slot must not serve another connection
  // until then.
  ++connection.pendingOperations;
  connection.socket->async_connect(endpoint, [&connection](const asio::error_code& outcome) {
    --connection.pendingOperations;
    connection.connectDone = true;
    connection.connectError = outcome;
  });
  return 0;
}

// Writes "a.b.c.d:port" into text, for the log.
void FormatEndpoint(char* text, std::size_t size, IPv4Address address, int port) {
  std::snprintf(text, size, "%u.%u.%u.%u:%d", address.bytes[0], address.bytes[1], address.bytes[2],
                address.bytes[3], port);
}

}  // namespace

// Blocks while driving the network until the attempt is decided or its time is up. A second call
// for the same address and port returns the first handle while that connection is established.
int ConnectNetWork(IPv4Address address, int port) {
  Drive();
  if (Connection* existing = FindEstablished(address, port)) return existing->handle;
  char target[32];
  FormatEndpoint(target, sizeof target, address, port);
  if (port < 0 || port > 65535) {
    LogLine("TCP: cannot connect to %s: no such port", target);
    return -1;
  }
  Connection* connection = FreeSlot();
  if (connection == nullptr) {
    LogLine("TCP: cannot connect to %s: too many connections held", target);
    return -1;
  }
  const asio::ip::address_v4 ip(asio::ip::address_v4::bytes_type{address.bytes[0], address.bytes[1],
                                                                 address.bytes[2], address.bytes[3]});
  if (BeginConnect(*connection, asio::ip::tcp::endpoint(ip, static_cast<unsigned short>(port))) != 0)
    return -1;
  // FindEstablished compares this address, so it has to be in place before Establish makes the
  // slot eligible.
  connection->requested = address;
  // Asio runs the connect handler while its context is driven, not inside async_connect, so
  // connectDone can change only from here on.
  DriveUntil([connection] { return connection->connectDone; }, Clock::now() + kConnectTimeout);
  if (connection->connectDone && !connection->connectError) return Establish(*connection, false);
  // connectError holds this attempt's outcome only once connectDone is set; before that the cause
  // is the deadline.
  LogLine("TCP: cannot connect to %s: %s", target,
          connection->connectDone ? connection->connectError.message().c_str() : "no answer within 2000 ms");
  Release(*connection);
  return -1;
}

// Asking again for the port already bound changes nothing. For another port the old listener is
// closed first, so a failure, even for a port out of range, leaves no listener at all.
int ListenNetWork(int port) {
  Drive();
  Layer& layer = TheLayer();
  asio::error_code error;
  if (layer.acceptor && layer.acceptor->is_open()) {
    const auto bound = layer.acceptor->local_endpoint(error);
    // Port 0 lets the system choose, so the bound port never equals 0 and each call with 0 starts
    // a new listener.
    if (!error && bound.port() == port) return 0;
    layer.acceptor->close(error);
  }
  ++layer.listenGeneration;
  layer.accepting = false;
  if (port < 0 || port > 65535) {
    LogLine("TCP: cannot listen on port %d: no such port", port);
    return -1;
  }
  const asio::ip::tcp::endpoint endpoint(asio::ip::tcp::v4(), static_cast<unsigned short>(port));
  layer.acceptor.emplace(layer.io);
  layer.acceptor->open(endpoint.protocol(), error);
  // The option has to be set before bind to affect it. Each step runs only if those before it
  // succeeded, so error still holds the first failure when it is logged.
  if (!error) layer.acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
  if (!error) layer.acceptor->bind(endpoint, error);
  // The system's largest backlog: a burst of connects waits in the kernel's queue until the next service
  // accepts (and closes what is over the caps). With a short queue the system drops the handshakes that
  // find it full, and each such client tries again only a second later.
  if (!error) layer.acceptor->listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    LogLine("TCP: cannot listen on port %d: %s", port, error.message().c_str());
    asio::error_code ignored;
    layer.acceptor->close(ignored);
    return -1;
  }
  StartAccepting();
  Drive();
  return 0;
}

// Picks the lowest handle among unreported accepted connections: with 7 and 4 waiting, successive
// calls give 4, then 7, then -1. Free slots have a negative handle and are skipped.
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

// Goes by the order of loss, not by handle: if 5 was lost before 3, 5 is reported first. A
// lostOrder of 0 means not lost or already reported.
int NextLostNetWork() {
  Drive();
  Connection* oldest = nullptr;
  for (Connection& connection : TheLayer().connections) {
    if (connection.handle < 0 || connection.lostOrder == 0) continue;
    if (oldest == nullptr || connection.lostOrder < oldest->lostOrder) oldest = &connection;
  }
  if (oldest == nullptr) return -1;
  // Only the mark is cleared; the slot is not released here, so the handle still has to be closed.
  oldest->lostOrder = 0;
  return oldest->handle;
}

int GetNetWorkDataLength(int handle) {
  Drive();
  const Connection* connection = Find(handle);
  return connection == nullptr ? -1 : connection->reader.Waiting();
}

// The connection's state is not checked, unlike in NetWorkSend, so payload that arrived before a
// loss can still be taken while the handle is held. A null buffer is accepted only with a count of
// 0.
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

// Frame boundaries count here: a buffer of 10 bytes for a frame of 25 takes 10 and discards 15,
// where NetWorkRecv would leave those 15 for the next call.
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
  // The null test comes first so that AppendFrame never gets a null pointer with a nonzero count.
  // Its 0 means that the frame was refused.
  if ((bytes == nullptr && count != 0) || connection->sendQueue.AppendFrame(bytes, count) == 0) {
    LogLine("TCP: a frame of %d bytes for connection %d was not queued (limit %d, %d bytes waiting)", count,
            handle, kMaxFramePayload, connection->sendQueue.Size());
    return -1;
  }
  // Writing goes on as the network is driven, so the 0 returned below means queued, not delivered.
  StartWriting(*connection);
  return 0;
}

void CloseNetWork(int handle) {
  Drive();
  Connection* connection = Find(handle);
  if (connection == nullptr) return;
  // The wait ends when the queue is empty, the connection is no longer established, or the time is
  // up. Release follows in each case, so bytes still queued after 1000 ms are given up.
  DriveUntil(
      [connection] {
        return connection->state != LinkState::Established || connection->sendQueue.Size() == 0;
      },
      Clock::now() + kCloseFlushTimeout);
  Release(*connection);
  Drive();
}

// Unlike CloseNetWork, it does not wait for queued bytes to go out.
void CloseAllNetWork() {
  Layer& layer = TheLayer();
  ++layer.listenGeneration;
  layer.accepting = false;
  asio::error_code ignored;
  if (layer.acceptor) layer.acceptor->close(ignored);
  for (Connection& connection : layer.connections) {
    // Free and draining slots are skipped, as they hold no connection left to release.
    if (connection.state != LinkState::Free && connection.state != LinkState::Draining) Release(connection);
  }
  // Closing cancels the outstanding operations, whose handlers run when the context is driven; the
  // acceptor object is therefore destroyed only afterwards.
  Drive();
  layer.acceptor.reset();
}

void ServiceNetwork() {
  Drive();
  // Copied after Drive, so that news gathered by this very call is counted as seen; the other way
  // round it would stay pending.
  TheLayer().newsSeen = TheLayer().news;
}

// Only compares the two counters and does not drive the network, so asking cannot itself create
// news.
int NetworkNewsWaiting() {
  return TheLayer().news != TheLayer().newsSeen ? 1 : 0;
}

// The listening socket goes first and so keeps its place when max is small; a max of 0 writes
// nothing. The descriptors still belong to the layer: the caller may wait on them but must not
// close them, and should ask again after connections change.
int NetworkWaitDescriptors(int* fds, int max) {
  Layer& layer = TheLayer();
  int written = 0;
  if (written < max && layer.acceptor && layer.acceptor->is_open())
    fds[written++] = layer.acceptor->native_handle();
  for (Connection& connection : layer.connections) {
    if (written >= max) break;
    // A connection whose reader is full is left out: its data waits until the program takes payload.
    if (connection.state == LinkState::Established && connection.reader.Room() > 0) {
      fds[written++] = connection.socket->native_handle();
    }
  }
  return written;
}

}  // namespace tavolen::platform
