// Helpers for tests over loopback TCP: plain POSIX sockets on 127.0.0.1 as the far end, bounded waits
// that keep the network layer serviced, and the wire form of frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// A plain POSIX TCP socket, closed when it goes.
class PosixSocket {
 public:
  PosixSocket() = default;
  explicit PosixSocket(int fd) : fd_(fd) {}
  PosixSocket(PosixSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  PosixSocket& operator=(PosixSocket&& other) noexcept;
  ~PosixSocket();

  // A socket listening on 127.0.0.1 on a port the system picks, with this accept backlog.
  static PosixSocket Listen(int backlog = 16);
  // A socket listening on ::1 on a port the system picks, taking IPv4 clients on 127.0.0.1 too unless
  // ipv6Only (on 127.0.0.1 alone where the system has no IPv6 at all).
  static PosixSocket ListenOnBothFamilies(bool ipv6Only = false);
  // A socket connected (blocking) to 127.0.0.1:port; fd() is -1 when the connect failed.
  static PosixSocket Connect(int port);
  // A socket connected (blocking) to [::1]:port; fd() is -1 when the connect failed.
  static PosixSocket ConnectIPv6(int port);
  // A socket whose connect to 127.0.0.1:port was only started (non-blocking).
  static PosixSocket StartConnect(int port);

  int fd() const { return fd_; }
  // Result: the local port.
  int Port() const;
  // Accepts one connection, servicing the layer while waiting; fd() -1 when none came in time.
  PosixSocket Accept(std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  // Sends all bytes (blocking). Result: true when all were sent.
  bool Send(const Bytes& bytes) const;
  // Reads exactly count bytes, servicing the layer while waiting; fewer when the time is up or the
  // peer closed.
  Bytes Read(std::size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  // Result: true when the peer closed the connection (end of stream or reset) within the time,
  // reading and dropping any bytes before that.
  bool SeesClosed(std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;

 private:
  int fd_ = -1;
};

// A port that nobody listens on right now.
int UnusedPort();

// Result: true when the system has the IPv6 loopback address ::1 (a container may have IPv6 switched
// off); the tests that need it are skipped without it.
bool HasIPv6Loopback();

}  // namespace tavolen::testing
