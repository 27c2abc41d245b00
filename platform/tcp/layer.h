// The inside of the TCP layer: one io_context, a fixed table of connections and the listening socket,
// all serviced on the calling thread. Only the files of platform/tcp/ include this.
#pragma once

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/tcp.h"
#include "platform/tcp/admission.h"
#include "platform/tcp/frames.h"
#include "platform/tcp/resolver.h"

namespace tavolen::platform::tcp_detail {

// Connections held at once, whatever their state, until the program closes them.
inline constexpr int kMaxConnections = kMaxNetWorkConnections;
// Accepted connections held while not yet reported or still open; past it, one gives way (admission.h).
inline constexpr int kMaxHeldAccepted = kMaxHeldAcceptedNetWork;
// Reads one connection may complete per service call, so a flooding peer cannot hold up the caller.
inline constexpr int kReadsPerService = 8;
// Connections taken from the system's accept queue by an operation, and by the pump's service, which
// empties the queue at any rate below some 60,000 a second at 60 passes a second: a flood then never
// fills the queue ahead of the client, and a pass spends at most a few milliseconds on it.
inline constexpr int kAcceptsPerService = 16;
inline constexpr int kAcceptsPerPump = 1024;

enum class LinkState { Free, Connecting, Established, Lost, Draining };

// The server a connect asked for, in one form however it was written: an address by its value, a name
// lower-cased without a final '.'.
struct ServerName {
  bool isAddress = false;
  asio::ip::address address;     // when isAddress
  std::array<char, 256> name{};  // otherwise
};

struct Connection {
  int handle = -1;  // -1 while Free, Connecting or Draining
  LinkState state = LinkState::Free;
  std::optional<asio::ip::tcp::socket> socket;
  asio::ip::tcp::endpoint peer;
  ServerName requested;  // the server ConnectNetWork was asked for (outgoing connections)
  int requestedPort = 0;
  bool accepted = false;  // came in through the listening socket
  PeerGroup group;        // the host it came from (accepted connections)
  std::chrono::steady_clock::time_point acceptedAt;
  bool framed = false;          // a whole frame with payload has arrived on it
  bool acceptReported = false;  // NextAcceptedNetWork has handed it out
  std::uint64_t lostOrder = 0;  // nonzero while lost and not yet reported
  int pendingOperations = 0;    // asynchronous operations whose handlers have not run
  bool reading = false;
  bool writing = false;
  int readBudget = kReadsPerService;
  bool connectDone = false;
  asio::error_code connectError;
  FrameReader reader;
  SendQueue sendQueue;
  std::array<std::uint8_t, 2048> staging{};  // where a read lands before the reader parses it
};

struct Layer {
  Layer() { resolverLink->io = &io; }
  ~Layer() {
    const std::lock_guard<std::mutex> hold(resolverLink->lock);
    resolverLink->io = nullptr;
  }
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  asio::io_context io{1};
  // How resolving threads reach io; cut when the layer goes.
  std::shared_ptr<ResolverLink> resolverLink = std::make_shared<ResolverLink>();
  std::optional<asio::ip::tcp::acceptor> acceptor;  // non-blocking
  int lastAcceptError = 0;
  bool crowdingLogged = false;
  std::array<Connection, kMaxConnections> connections;
  int nextHandle = 0;
  std::uint64_t nextLostOrder = 1;
  // News for the program: connections accepted or lost (each a new report) and frames completed, counted
  // as they happen; newsSeen is the count at the end of the latest ServiceNetwork.
  std::uint64_t news = 0;
  std::uint64_t newsSeen = 0;
};

Layer& TheLayer();

// Runs every handler that is ready, resumes reading, frees drained slots and accepts at most
// mostAccepts connections waiting in the system's queue.
void Drive(int mostAccepts = kAcceptsPerService);

// Runs handlers until done() holds or the deadline passes; returns early only when done() holds.
template <typename Done>
void DriveUntil(Done done, std::chrono::steady_clock::time_point deadline);

// Result: the connection this handle names (Established or Lost), or nullptr.
Connection* Find(int handle);

// Result: a Free slot, or nullptr when all are in use.
Connection* FreeSlot();

// Result: true for an accepted connection that counts against kMaxHeldAccepted: open, or lost and not
// yet reported.
bool IsHeldAccepted(const Connection& connection);

// Reads into the connection's reader as room and the read budget allow.
void StartReading(Connection& connection);

// Sends the connection's queued bytes.
void StartWriting(Connection& connection);

// Notes that the peer closed the connection or that it failed: the socket is closed, the received
// payload stays, and NextLostNetWork will report it once.
void MarkLost(Connection& connection, const char* why);

// Closes the socket and takes the handle away; the slot is free again once its pending handlers ran.
// Never runs handlers itself, so it may be called from one.
void Release(Connection& connection);

// Gives a slot whose socket has just connected a new handle and starts reading.
// Result: the handle, or -1 when the socket already failed (the slot is then released).
int Establish(Connection& connection, bool accepted);

// Takes up to most connections from the listening socket's queue, each held or closed at once.
void AcceptWaiting(int most);

// Result: "a.b.c.d:port" or "[v6]:port" of the connection's peer (an IPv4 peer of the dual-stack
// listener in its IPv4 form), in a static buffer, for the log.
const char* PeerText(const Connection& connection);

// Writes "a.b.c.d:port" or "[v6]:port" for the endpoint into text, for the log.
void FormatEndpoint(char* text, std::size_t size, const asio::ip::tcp::endpoint& endpoint);

template <typename Done>
void DriveUntil(Done done, std::chrono::steady_clock::time_point deadline) {
  Layer& layer = TheLayer();
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    if (layer.io.stopped()) layer.io.restart();
    layer.io.run_one_until(deadline);
  }
}

}  // namespace tavolen::platform::tcp_detail
