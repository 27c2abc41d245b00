#include "platform/tcp/layer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/log.h"

namespace tavolen::platform::tcp_detail {
namespace {

// Result: the number of accepted connections that count against kMaxHeldAccepted.
int HeldAcceptedCount() {
  int held = 0;
  for (const Connection& connection : TheLayer().connections) held += IsHeldAccepted(connection) ? 1 : 0;
  return held;
}

void FreeDrainedSlots() {
  for (Connection& connection : TheLayer().connections) {
    // Pending operations still use the slot's buffers and their handlers its fields; reusing it
    // earlier would let an old handler change a new connection.
    if (connection.state != LinkState::Draining || connection.pendingOperations > 0) continue;
    connection.socket.reset();
    connection.reader.Clear();
    connection.sendQueue.Clear();
    connection.state = LinkState::Free;
  }
}

void CloseSocket(Connection& connection) {
  if (!connection.socket || !connection.socket->is_open()) return;
  asio::error_code ignored;
  // Shutdown fails on a socket that never connected, which does not matter here. Closing cancels
  // outstanding operations, but their handlers still run later, with an error.
  connection.socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  connection.socket->close(ignored);
}

// Closes with a reset, which leaves nothing behind on either side (no TIME_WAIT), for connections that
// never said anything.
void Reset(asio::ip::tcp::socket& socket) {
  asio::error_code ignored;
  socket.set_option(asio::socket_base::linger(true, 0), ignored);
  socket.close(ignored);
}

// Logged once per run of crowding, so a host that keeps connecting cannot fill the log.
void NoteCrowding() {
  Layer& layer = TheLayer();
  if (!layer.crowdingLogged) {
    LogLine("TCP: too many connections held; the newest silent ones of the host holding the most are closed");
  }
  layer.crowdingLogged = true;
}

// Closes a held connection that gives way to a newcomer: a reported one is then lost for the program,
// which hears of it as of any loss; an unreported one simply goes.
void GiveWay(Connection& connection) {
  if (connection.socket && connection.socket->is_open()) Reset(*connection.socket);
  if (!connection.acceptReported) {
    Release(connection);
    return;
  }
  connection.sendQueue.Clear();
  connection.state = LinkState::Lost;
  connection.lostOrder = TheLayer().nextLostOrder++;
  ++TheLayer().news;
}

// Holds a connection just accepted, making room for it when the cap is reached, or closes it.
void Admit(asio::ip::tcp::socket peer) {
  asio::error_code error;
  const asio::ip::tcp::endpoint remote = peer.remote_endpoint(error);
  if (error) return;  // gone already; the socket closes as it goes
  // A slot first: without one, closing another connection would make no room.
  Connection* connection = FreeSlot();
  const bool crowded = connection == nullptr || HeldAcceptedCount() >= kMaxHeldAccepted;
  Connection* givesWay = nullptr;
  if (crowded) {
    NoteCrowding();
    if (connection != nullptr)
      givesWay = ConnectionToGiveWay(GroupOf(remote.address()), std::chrono::steady_clock::now());
    if (givesWay == nullptr) {
      Reset(peer);
      return;
    }
    GiveWay(*givesWay);
  }
  if (!crowded) TheLayer().crowdingLogged = false;
  connection->socket.emplace(std::move(peer));
  Establish(*connection, true);
}

}  // namespace

Layer& TheLayer() {
  static Layer layer;
  return layer;
}

void Drive(int mostAccepts) {
  Layer& layer = TheLayer();
  if (layer.io.stopped()) layer.io.restart();
  for (Connection& connection : layer.connections) {
    connection.readBudget = kReadsPerService;
    StartReading(connection);
  }
  layer.io.poll();
  FreeDrainedSlots();
  AcceptWaiting(mostAccepts);
}

Connection* Find(int handle) {
  // Slots without a connection hold handle -1, so a search for -1 would otherwise match one of
  // them.
  if (handle < 0) return nullptr;
  for (Connection& connection : TheLayer().connections) {
    if (connection.handle == handle) return &connection;
  }
  return nullptr;
}

bool IsHeldAccepted(const Connection& connection) {
  const bool open = connection.state == LinkState::Established;
  const bool unreported = connection.state == LinkState::Lost && !connection.acceptReported;
  return connection.accepted && (open || unreported);
}

Connection* FreeSlot() {
  // Lets a slot released moments ago be handed out without waiting for the next Drive. The slot
  // found stays Free until the caller changes its state.
  FreeDrainedSlots();
  for (Connection& connection : TheLayer().connections) {
    if (connection.state == LinkState::Free) return &connection;
  }
  return nullptr;
}

void StartReading(Connection& connection) {
  if (connection.state != LinkState::Established || connection.reading || connection.readBudget <= 0) return;
  const int room = std::min(connection.reader.Room(), static_cast<int>(connection.staging.size()));
  if (room <= 0) return;  // resumed once the program takes payload
  connection.reading = true;
  --connection.readBudget;
  ++connection.pendingOperations;
  auto onRead = [&connection](const asio::error_code& error, std::size_t count) {
    --connection.pendingOperations;
    connection.reading = false;
    if (connection.state != LinkState::Established) return;
    if (error) {
      MarkLost(connection, error == asio::error::eof ? "closed by the peer" : error.message().c_str());
      return;
    }
    const int waitingBefore = connection.reader.Waiting();
    const FrameReader::Status status =
        connection.reader.Feed(connection.staging.data(), static_cast<int>(count));
    if (connection.reader.Waiting() > waitingBefore) {
      connection.framed = true;
      ++TheLayer().news;
    }
    if (status == FrameReader::Status::Oversize) {
      LogLine("TCP: connection %d from %s announced a frame of %u bytes (limit %d)", connection.handle,
              PeerText(connection), connection.reader.RejectedLength(), kMaxFramePayload);
      MarkLost(connection, "closed for an oversized frame");
      return;
    }
    if (status == FrameReader::Status::Full) {
      MarkLost(connection, "closed: receive buffer overflow");
      return;
    }
    StartReading(connection);
  };
  connection.socket->async_read_some(asio::buffer(connection.staging.data(), static_cast<std::size_t>(room)),
                                     onRead);
}

void StartWriting(Connection& connection) {
  // One write at a time: Consume shifts the queue, which would move bytes under a second write.
  if (connection.state != LinkState::Established || connection.writing) return;
  if (connection.sendQueue.Size() == 0) return;
  connection.writing = true;
  ++connection.pendingOperations;
  auto onWritten = [&connection](const asio::error_code& error, std::size_t count) {
    --connection.pendingOperations;
    connection.writing = false;
    if (connection.state != LinkState::Established) return;
    if (error) {
      MarkLost(connection, error.message().c_str());
      return;
    }
    // A write may take only part: of 100 bytes queued and 60 written, the other 40 move to the
    // front and go out next.
    connection.sendQueue.Consume(static_cast<int>(count));
    StartWriting(connection);
  };
  const auto size = static_cast<std::size_t>(connection.sendQueue.Size());
  connection.socket->async_write_some(asio::buffer(connection.sendQueue.Front(), size), onWritten);
}

void MarkLost(Connection& connection, const char* why) {
  LogLine("TCP: connection %d with %s lost: %s", connection.handle, PeerText(connection), why);
  CloseSocket(connection);
  // Only unsent bytes are discarded. The reader and the handle stay, so the program can still find
  // the connection and take what arrived.
  connection.sendQueue.Clear();
  connection.state = LinkState::Lost;
  // Numbering starts at 1, because 0 means there is no loss to report.
  connection.lostOrder = TheLayer().nextLostOrder++;
  ++TheLayer().news;
}

void Release(Connection& connection) {
  CloseSocket(connection);
  connection.handle = -1;
  connection.lostOrder = 0;
  connection.state = LinkState::Draining;  // freed by a later Drive or FreeSlot, once its handlers ran
}

int Establish(Connection& connection, bool accepted) {
  asio::error_code error;
  const asio::ip::tcp::endpoint remote = connection.socket->remote_endpoint(error);
  if (error) {
    LogLine("TCP: a new connection failed at once: %s", error.message().c_str());
    connection.state = LinkState::Connecting;  // no handle yet; Release frees it
    Release(connection);
    return -1;
  }
  connection.socket->set_option(asio::ip::tcp::no_delay(true), error);
  connection.peer = remote;
  connection.handle = TheLayer().nextHandle++;
  connection.state = LinkState::Established;
  connection.accepted = accepted;
  connection.group = GroupOf(remote.address());
  connection.acceptedAt = std::chrono::steady_clock::now();
  connection.framed = false;
  connection.acceptReported = false;
  connection.lostOrder = 0;
  connection.reading = connection.writing = false;
  connection.readBudget = kReadsPerService;
  connection.reader.Clear();
  connection.sendQueue.Clear();
  if (accepted) ++TheLayer().news;
  StartReading(connection);
  return connection.handle;
}

void AcceptWaiting(int most) {
  Layer& layer = TheLayer();
  for (int accepted = 0; accepted < most && layer.acceptor && layer.acceptor->is_open(); ++accepted) {
    asio::ip::tcp::socket peer(layer.io);
    asio::error_code error;
    layer.acceptor->accept(peer, error);
    if (error == asio::error::would_block || error == asio::error::try_again) return;
    // A peer that reset before it was accepted leaves nothing; the next one is still there.
    if (error == asio::error::connection_aborted) continue;
    if (error) {
      // Tried again at the next service, so a lasting error (no descriptors left) cannot spin.
      if (error.value() != layer.lastAcceptError)
        LogLine("TCP: accepting failed: %s", error.message().c_str());
      layer.lastAcceptError = error.value();
      return;
    }
    layer.lastAcceptError = 0;
    Admit(std::move(peer));
  }
}

void FormatEndpoint(char* text, std::size_t size, const asio::ip::tcp::endpoint& endpoint) {
  asio::ip::address address = endpoint.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  // Only for log lines, which are rare: the text may allocate.
  const char* format = address.is_v4() ? "%s:%u" : "[%s]:%u";
  std::snprintf(text, size, format, address.to_string().c_str(), endpoint.port());
}

const char* PeerText(const Connection& connection) {
  // Each call overwrites the same buffer, so the text must be used before the next call and cannot
  // appear twice in one log line for different peers.
  static char text[96];
  FormatEndpoint(text, sizeof text, connection.peer);
  return text;
}

}  // namespace tavolen::platform::tcp_detail
