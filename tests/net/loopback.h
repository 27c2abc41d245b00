// Helpers for tests over loopback TCP: a plain socket on 127.0.0.1 as the far end (Asio, with an
// io_context of its own, so it shares nothing with the layer under test), bounded waits that keep the
// network layer serviced, and the wire form of frames. They build on Linux and on Windows.
#pragma once

#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/tcp.h"

namespace tavolen::testing {

using Bytes = std::vector<std::uint8_t>;

// Result: the 4-byte little-endian length followed by the payload.
Bytes Frame(const Bytes& payload);
Bytes Frame(const std::string& payload);

// Services the network until done() holds or the time is up. Result: the last value of done().
bool ServiceUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

// Services the network for a short while (lets bytes already sent reach the layer).
void ServiceFor(std::chrono::milliseconds duration);

// Result: the port the layer listens on (found through its wait descriptors), or -1.
int LayerListeningPort();

// Sleeps until one of the layer's sockets has something to say, at most limit (does not service it).
void AwaitLayerSockets(std::chrono::milliseconds limit);

// Result: true when one of the layer's sockets is an IPv4 socket.
bool IsIPv4Socket(platform::NetworkSocket socket);

// Makes the system's send and receive buffers of one of the layer's sockets as small as it allows.
void ShrinkBuffers(platform::NetworkSocket socket);

// A TCP socket or listener on the loopback address, closed when it goes. Every wait in it is bounded.
class PeerSocket {
 public:
  PeerSocket() = default;
  PeerSocket(PeerSocket&& other) noexcept = default;
  PeerSocket& operator=(PeerSocket&& other) noexcept;
  ~PeerSocket();

  // A socket listening on 127.0.0.1 on a port the system picks, with this accept backlog.
  static PeerSocket Listen(int backlog = 16);
  // A socket listening on ::1 on a port the system picks, taking IPv4 clients on 127.0.0.1 too unless
  // ipv6Only (on 127.0.0.1 alone where the system has no IPv6 at all).
  static PeerSocket ListenOnBothFamilies(bool ipv6Only = false);
  // A socket listening on 127.0.0.1:port that asks for address reuse; not open when the bind failed.
  static PeerSocket ListenOn(int port);
  // A socket connected to 127.0.0.1:port; not open when the connect failed.
  static PeerSocket Connect(int port);
  // A socket connected to [::1]:port; not open when the connect failed.
  static PeerSocket ConnectIPv6(int port);
  // A socket whose connect to 127.0.0.1:port was only started.
  static PeerSocket StartConnect(int port);
  // A socket bound to the loopback address source ("127.0.0.3") and connected from there to
  // 127.0.0.1:port within limit; not open when the connect failed or took longer.
  static PeerSocket ConnectFrom(const char* source, int port,
                                std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

  // Result: true while it holds an open socket or listener.
  bool IsOpen() const;
  // Result: the local port.
  int Port() const;
  // Accepts one connection, servicing the layer while waiting; not open when none came in time.
  PeerSocket Accept(std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  // Sends all bytes, servicing the layer while the socket is full. Result: true when all were sent.
  bool Send(const Bytes& bytes) const;
  // Offers the bytes once without waiting (to a socket that may not even be connected); errors ignored.
  void SendNow(const Bytes& bytes) const;
  // Reads exactly count bytes, servicing the layer while waiting; fewer when the time is up or the
  // peer closed.
  Bytes Read(std::size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  // Result: true when the peer closed the connection (end of stream or reset) within the time,
  // reading and dropping any bytes before that.
  bool SeesClosed(std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  // Result: true when the other end has closed the connection (checked without waiting), dropping
  // any bytes before that.
  bool ClosedByTheOtherEnd() const;
  // Reads and drops everything until the peer closes, without servicing the layer (so it may run on a
  // thread of its own). Result: the number of bytes read.
  std::size_t DrainUntilClosed(std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  // Closes the socket with a reset, as when the peer's process dies.
  void Vanish();
  // Makes the socket's send and receive buffers as small as the system allows.
  void ShrinkBuffers() const;

 private:
  // Connects a new socket to the endpoint, without blocking afterwards; closed when that fails.
  static PeerSocket ConnectTo(const asio::ip::tcp::endpoint& endpoint);

  // Result: bytes read without waiting (0 when none wait); -1 at the end of the stream or on an error.
  long ReadNow(std::uint8_t* into, std::size_t count) const;

  mutable std::optional<asio::ip::tcp::socket> socket_;
  mutable std::optional<asio::ip::tcp::acceptor> acceptor_;
};

// A port that nobody listens on right now.
int UnusedPort();

// Result: true when the system has the IPv6 loopback address ::1 (a container may have IPv6 switched
// off); the tests that need it are skipped without it.
bool HasIPv6Loopback();

}  // namespace tavolen::testing
