/*
 * Runs the connections as state machines on one io_context, whose handlers run only while the
 * calling thread services it, as Drive does. Read and write handlers start their own successors,
 * and Drive refills the budgets that end the chains of reads and accepts. Handlers hold a
 * reference to their slot, so Release only marks it Draining, and FreeDrainedSlots makes it Free
 * once no operation is pending. Losses and accepted connections are left as state in the slot and
 * counted in news.
 */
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
  for (const Connection& connection : TheLayer().connections) {
    const bool open = connection.state == LinkState::Established;
    // A connection lost before it was reported still counts, so peers that connect and drop at
    // once also run into the limit.
    const bool unreported = connection.state == LinkState::Lost && !connection.acceptReported;
    if (connection.accepted && (open || unreported)) ++held;
  }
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

void OnAccepted(std::uint64_t generation, const asio::error_code& error, asio::ip::tcp::socket peer) {
  Layer& layer = TheLayer();
  // This accept belongs to an earlier listen. It must leave before touching accepting, which may
  // now stand for a newer accept; the peer socket closes as it goes out of scope.
  if (generation != layer.listenGeneration) return;
  layer.accepting = false;
  if (error) {
    // Not re-armed here: the next service call tries again, so a lasting error cannot spin.
    if (error.value() != layer.lastAcceptError) LogLine("TCP: accepting failed: %s", error.message().c_str());
    layer.lastAcceptError = error.value();
    return;
  }
  layer.lastAcceptError = 0;
  Connection* connection = HeldAcceptedCount() < kMaxHeldAccepted ? FreeSlot() : nullptr;
  if (connection == nullptr) {
    // Logged once per run of refusals, so a peer that keeps connecting cannot fill the log.
    if (!layer.refusalLogged) LogLine("TCP: too many connections held; incoming ones are closed at once");
    layer.refusalLogged = true;
    asio::error_code ignored;
    peer.close(ignored);
  } else {
    layer.refusalLogged = false;
    connection->socket.emplace(std::move(peer));
    // The result can be ignored: on failure Establish has already released the slot.
    Establish(*connection, true);
  }
  StartAccepting();
}

}  // namespace

Layer& TheLayer() {
  static Layer layer;
  return layer;
}

void Drive() {
  Layer& layer = TheLayer();
  // An io_context that ran out of work stays stopped, and poll would then run nothing until it is
  // restarted.
  if (layer.io.stopped()) layer.io.restart();
  layer.acceptBudget = kAcceptsPerService;
  // Budgets are refilled before polling, so one call starts at most 8 reads of up to 2048 bytes
  // for each connection.
  for (Connection& connection : layer.connections) {
    connection.readBudget = kReadsPerService;
    StartReading(connection);
  }
  StartAccepting();
  layer.io.poll();
  FreeDrainedSlots();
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
  // Asks for no more than the ring can hold: with 8000 of 8192 bytes occupied, 192. Taking payload
  // meanwhile only adds room, so what arrives fits.
  const int room = std::min(connection.reader.Room(), static_cast<int>(connection.staging.size()));
  if (room <= 0) return;  // resumed once the program takes payload
  connection.reading = true;
  --connection.readBudget;
  ++connection.pendingOperations;
  auto onRead = [&connection](const asio::error_code& error, std::size_t count) {
    --connection.pendingOperations;
    connection.reading = false;
    // The connection was released or lost while the read was pending; without this test the
    // cancelled read would report a second loss.
    if (connection.state != LinkState::Established) return;
    if (error) {
      MarkLost(connection, error == asio::error::eof ? "closed by the peer" : error.message().c_str());
      return;
    }
    const int waitingBefore = connection.reader.Waiting();
    const FrameReader::Status status =
        connection.reader.Feed(connection.staging.data(), static_cast<int>(count));
    // Counted before the status is judged, since whole frames ahead of a bad header stay
    // available. A read that completes no frame adds nothing.
    if (connection.reader.Waiting() > waitingBefore) ++TheLayer().news;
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
    // Only queues the next read, so the handlers do not nest. The chain ends when room or budget
    // runs out, and Drive resumes it.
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
  // Doubles as a check that the peer is still there: asking for its address fails when the
  // connection has already gone.
  const asio::ip::tcp::endpoint remote = connection.socket->remote_endpoint(error);
  if (error) {
    LogLine("TCP: a new connection failed at once: %s", error.message().c_str());
    connection.state = LinkState::Connecting;  // no handle yet; Release frees it
    Release(connection);
    return -1;
  }
  // Sends small frames at once instead of holding them back to be merged. A failure here is
  // ignored, as the connection works without it.
  connection.socket->set_option(asio::ip::tcp::no_delay(true), error);
  connection.peer = remote;
  // Handles count up instead of naming the slot, so an old handle does not find the slot's next
  // connection.
  connection.handle = TheLayer().nextHandle++;
  connection.state = LinkState::Established;
  connection.accepted = accepted;
  connection.acceptReported = false;
  connection.lostOrder = 0;
  // Freeing a slot resets neither these flags nor the budget; a reading flag left set would keep
  // StartReading from ever starting.
  connection.reading = connection.writing = false;
  connection.readBudget = kReadsPerService;
  connection.reader.Clear();
  connection.sendQueue.Clear();
  if (accepted) ++TheLayer().news;
  StartReading(connection);
  return connection.handle;
}

void StartAccepting() {
  Layer& layer = TheLayer();
  if (!layer.acceptor || !layer.acceptor->is_open() || layer.accepting || layer.acceptBudget <= 0) return;
  layer.accepting = true;
  --layer.acceptBudget;
  // Copied into the handler, so OnAccepted can tell whether the listening socket has been replaced
  // since.
  const std::uint64_t generation = layer.listenGeneration;
  layer.acceptor->async_accept([generation](const asio::error_code& error, asio::ip::tcp::socket peer) {
    OnAccepted(generation, error, std::move(peer));
  });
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
