#include "tests/net/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>

#include "platform/tcp.h"

namespace tavolen::testing {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Result: true when fd became readable within one short service step.
bool ReadableSoon(int fd) {
  platform::ServiceNetwork();
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, 2) > 0;
}

// Result: the port a socket is bound to, of either family, or -1.
int BoundPort(int fd) {
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0) return -1;
  if (bound.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
}

}  // namespace

Bytes Frame(const Bytes& payload) {
  const auto length = static_cast<std::uint32_t>(payload.size());
  Bytes frame(4 + payload.size());
  for (std::size_t i = 0; i < 4; ++i) frame[i] = static_cast<std::uint8_t>(length >> (8 * i));
  std::copy(payload.begin(), payload.end(), frame.begin() + 4);
  return frame;
}

Bytes Frame(const std::string& payload) {
  return Frame(Bytes(payload.begin(), payload.end()));
}

bool ServiceUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    platform::ServiceNetwork();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void ServiceFor(std::chrono::milliseconds duration) {
  ServiceUntil([] { return false; }, duration);
}

int LayerListeningPort() {
  std::array<int, 32> fds{};
  const int count = platform::NetworkWaitDescriptors(fds.data(), static_cast<int>(fds.size()));
  for (int i = 0; i < count; ++i) {
    int listening = 0;
    socklen_t size = sizeof listening;
    const int fd = fds[static_cast<unsigned>(i)];
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening == 0) continue;
    return BoundPort(fd);
  }
  return -1;
}

PosixSocket& PosixSocket::operator=(PosixSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

PosixSocket::~PosixSocket() {
  if (fd_ >= 0) ::close(fd_);
}

PosixSocket PosixSocket::Listen(int backlog) {
  PosixSocket socket(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address = Loopback(0);
  if (::bind(socket.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket.fd_, backlog) != 0) {
    return PosixSocket();
  }
  return socket;
}

PosixSocket PosixSocket::ListenOnBothFamilies(bool ipv6Only) {
  PosixSocket socket(::socket(AF_INET6, SOCK_STREAM, 0));
  if (socket.fd_ < 0 && !ipv6Only) return Listen();  // a system without IPv6 at all
  const int only = ipv6Only ? 1 : 0;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = ipv6Only ? in6addr_loopback : in6addr_any;
  if (::setsockopt(socket.fd_, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only) != 0 ||
      ::bind(socket.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket.fd_, 16) != 0) {
    return PosixSocket();
  }
  return socket;
}

PosixSocket PosixSocket::ConnectIPv6(int port) {
  PosixSocket socket(::socket(AF_INET6, SOCK_STREAM, 0));
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(static_cast<std::uint16_t>(port));
  address.sin6_addr = in6addr_loopback;
  if (::connect(socket.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return PosixSocket();
  return socket;
}

PosixSocket PosixSocket::Connect(int port) {
  PosixSocket socket(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address = Loopback(port);
  if (::connect(socket.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return PosixSocket();
  return socket;
}

PosixSocket PosixSocket::StartConnect(int port) {
  PosixSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
  sockaddr_in address = Loopback(port);
  if (::connect(socket.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
      errno != EINPROGRESS) {
    return PosixSocket();
  }
  return socket;
}

int PosixSocket::Port() const {
  return BoundPort(fd_);
}

PosixSocket PosixSocket::Accept(std::chrono::milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (ReadableSoon(fd_)) return PosixSocket(::accept(fd_, nullptr, nullptr));
  }
  return PosixSocket();
}

bool PosixSocket::Send(const Bytes& bytes) const {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t step = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (step <= 0) return false;
    sent += static_cast<std::size_t>(step);
  }
  return true;
}

Bytes PosixSocket::Read(std::size_t count, std::chrono::milliseconds limit) const {
  Bytes bytes(count);
  std::size_t got = 0;
  const auto deadline = Clock::now() + limit;
  while (got < count && Clock::now() < deadline) {
    if (!ReadableSoon(fd_)) continue;
    const ssize_t step = ::recv(fd_, bytes.data() + got, count - got, 0);
    if (step <= 0) break;
    got += static_cast<std::size_t>(step);
  }
  bytes.resize(got);
  return bytes;
}

bool PosixSocket::SeesClosed(std::chrono::milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  std::array<std::uint8_t, 512> sink{};
  while (Clock::now() < deadline) {
    if (!ReadableSoon(fd_)) continue;
    const ssize_t step = ::recv(fd_, sink.data(), sink.size(), MSG_DONTWAIT);
    if (step == 0) return true;
    if (step < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return true;
  }
  return false;
}

bool HasIPv6Loopback() {
  const PosixSocket probe(::socket(AF_INET6, SOCK_STREAM, 0));
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  return probe.fd() >= 0 && ::bind(probe.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

int UnusedPort() {
  const PosixSocket probe = PosixSocket::Listen();
  return probe.Port();  // closed again when probe goes, so nobody listens there
}

}  // namespace tavolen::testing
