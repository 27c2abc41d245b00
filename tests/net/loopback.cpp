/*
 * Acts as the far end of loopback TCP connections to the network layer, and looks into the layer's
 * own sockets through native calls. Peer sockets share one io_context that is never run: all their
 * calls are synchronous, and waits are loops that retry a non-blocking call until a deadline. Most
 * of these loops go through ServiceStep, which runs the layer on the calling thread, so a single
 * thread can play both ends of a connection. The functions that create a PeerSocket report failure
 * by leaving it empty, which IsOpen shows.
 */
#include "tests/net/loopback.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/v6_only.hpp>
#include <thread>

namespace tavolen::testing {
namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;

#ifdef _WIN32
using NativeSocket = SOCKET;
using OptionLength = int;
using PollEntry = WSAPOLLFD;
int PollSockets(PollEntry* entries, std::size_t count, int timeoutMs) {
  return WSAPoll(entries, static_cast<ULONG>(count), timeoutMs);
}
#else
using NativeSocket = int;
using OptionLength = socklen_t;
using PollEntry = pollfd;
int PollSockets(PollEntry* entries, std::size_t count, int timeoutMs) {
  return ::poll(entries, static_cast<nfds_t>(count), timeoutMs);
}
#endif

// Built at first use, so a peer socket never meets a context that is not constructed yet.
asio::io_context& PeerContext() {
  static asio::io_context context;
  return context;
}

// One short step of a bounded wait: lets the layer work, then gives the peer a moment.
void ServiceStep() {
  platform::ServiceNetwork();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Result: true when the native socket listens for connections.
bool IsListening(NativeSocket socket) {
  int listening = 0;
  OptionLength size = sizeof listening;
  // A failing query counts as not listening, so a descriptor that is no usable socket is passed
  // over. The cast is there because Winsock takes a char pointer where POSIX takes void.
  return ::getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, reinterpret_cast<char*>(&listening), &size) == 0 &&
         listening != 0;
}

tcp::endpoint Loopback(int port) {
  return tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port));
}

// Result: the port a native socket is bound to, of either family, or -1.
int BoundPort(NativeSocket socket) {
  // Large enough for an address of either family, which is known only after the call has filled in
  // ss_family.
  sockaddr_storage bound{};
  OptionLength size = sizeof bound;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &size) != 0) return -1;
  if (bound.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
}

}  // namespace

Bytes Frame(const Bytes& payload) {
  const auto length = static_cast<std::uint32_t>(payload.size());
  Bytes frame(4 + payload.size());
  // Shifting fixes the byte order whatever the host's own is. A payload of 300 bytes (0x012C)
  // gives 2C 01 00 00. The length leaves out its own four bytes, and the payload must be short
  // enough for 32 bits.
  for (std::size_t i = 0; i < 4; ++i) frame[i] = static_cast<std::uint8_t>(length >> (8 * i));
  std::copy(payload.begin(), payload.end(), frame.begin() + 4);
  return frame;
}

Bytes Frame(const std::string& payload) {
  return Frame(Bytes(payload.begin(), payload.end()));
}

bool ServiceUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  // The condition is tested before the clock, so it is asked at least once even with a limit of
  // zero, and once more after the last step: a result that arrives in that step still counts.
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    ServiceStep();
  }
  return true;
}

void ServiceFor(std::chrono::milliseconds duration) {
  // The condition never holds, so the loop always runs its time out and the result says nothing.
  ServiceUntil([] { return false; }, duration);
}

int LayerListeningPort() {
  std::array<platform::NetworkSocket, 32> sockets{};
  const int count = platform::NetworkWaitDescriptors(sockets.data(), static_cast<int>(sockets.size()));
  for (int i = 0; i < count; ++i) {
    const auto socket = static_cast<NativeSocket>(sockets[static_cast<unsigned>(i)]);
    // Connected sockets have a local port too, so only the listening state tells the right one
    // apart. The first listener found decides.
    if (IsListening(socket)) return BoundPort(socket);
  }
  return -1;
}

void AwaitLayerSockets(std::chrono::milliseconds limit) {
  std::array<platform::NetworkSocket, 32> sockets{};
  const int count = platform::NetworkWaitDescriptors(sockets.data(), static_cast<int>(sockets.size()));
  std::array<PollEntry, 32> entries{};
  for (int i = 0; i < count; ++i) {
    entries[static_cast<unsigned>(i)].fd = static_cast<NativeSocket>(sockets[static_cast<unsigned>(i)]);
    entries[static_cast<unsigned>(i)].events = POLLIN;
  }
  // WSAPoll fails at once when given no entries instead of waiting, so the empty case sleeps by
  // itself.
  if (count == 0) {
    std::this_thread::sleep_for(limit);
    return;
  }
  // The result is dropped because the caller needs only the wait. The limit must not be negative,
  // which poll takes as no time limit at all.
  PollSockets(entries.data(), static_cast<std::size_t>(count), static_cast<int>(limit.count()));
}

bool IsIPv4Socket(platform::NetworkSocket socket) {
  sockaddr_storage bound{};
  OptionLength size = sizeof bound;
  const auto native = static_cast<NativeSocket>(socket);
  // A connection that an IPv6 listener took from an IPv4 client has an AF_INET6 address of its
  // own, so it gives false here.
  return ::getsockname(native, reinterpret_cast<sockaddr*>(&bound), &size) == 0 && bound.ss_family == AF_INET;
}

void ShrinkBuffers(platform::NetworkSocket socket) {
  const int size = 1;  // the system raises it to its minimum
  const auto native = static_cast<NativeSocket>(socket);
  ::setsockopt(native, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
  ::setsockopt(native, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
}

PeerSocket& PeerSocket::operator=(PeerSocket&& other) noexcept {
  // Without this test, assigning an object to itself would reset, and so close, its own socket.
  // The resets are needed because a moved-from optional still holds a value.
  if (this != &other) {
    socket_ = std::move(other.socket_);
    acceptor_ = std::move(other.acceptor_);
    other.socket_.reset();
    other.acceptor_.reset();
  }
  return *this;
}

PeerSocket::~PeerSocket() = default;

PeerSocket PeerSocket::Listen(int backlog) {
  PeerSocket peer;
  asio::error_code error;
  peer.acceptor_.emplace(PeerContext());
  peer.acceptor_->open(tcp::v4(), error);
  // Each step runs only while error is clear. A later call that succeeded would overwrite an
  // earlier failure, and the last check would miss it.
  if (!error) peer.acceptor_->bind(Loopback(0), error);
  if (!error) peer.acceptor_->listen(backlog, error);
  // Lets Accept try again and again against its deadline instead of blocking inside the system.
  if (!error) peer.acceptor_->non_blocking(true, error);
  if (error) peer.acceptor_.reset();
  return peer;
}

PeerSocket PeerSocket::ListenOn(int port) {
  PeerSocket peer;
  asio::error_code error;
  peer.acceptor_.emplace(PeerContext());
  peer.acceptor_->open(tcp::v4(), error);
  // Has to come before bind, which is where the system looks at it.
  if (!error) peer.acceptor_->set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) peer.acceptor_->bind(Loopback(port), error);
  if (!error) peer.acceptor_->listen(16, error);
  if (error) peer.acceptor_.reset();
  return peer;
}

PeerSocket PeerSocket::ListenOnBothFamilies(bool ipv6Only) {
  PeerSocket peer;
  asio::error_code error;
  peer.acceptor_.emplace(PeerContext());
  peer.acceptor_->open(tcp::v6(), error);
  // With ipv6Only there is no fallback: the error stays set, the steps below are skipped and the
  // result is not open.
  if (error && !ipv6Only) return Listen();  // a system without IPv6 at all
  const asio::ip::address_v6 address =
      ipv6Only ? asio::ip::address_v6::loopback() : asio::ip::address_v6::any();
  // Set in both cases because the system defaults differ: Windows starts with IPv6 only, Linux
  // usually with both. It must precede bind.
  if (!error) peer.acceptor_->set_option(asio::ip::v6_only(ipv6Only), error);
  if (!error) peer.acceptor_->bind(tcp::endpoint(address, 0), error);
  if (!error) peer.acceptor_->listen(16, error);
  if (!error) peer.acceptor_->non_blocking(true, error);
  if (error) peer.acceptor_.reset();
  return peer;
}

PeerSocket PeerSocket::ConnectTo(const tcp::endpoint& endpoint) {
  PeerSocket peer;
  asio::error_code error;
  peer.socket_.emplace(PeerContext());
  // Opens the socket for the endpoint's family by itself. It may block, yet needs no servicing:
  // the system completes the handshake for a listening port before the server accepts.
  peer.socket_->connect(endpoint, error);
  // ReadNow and Send rely on would_block, so the mode is switched as soon as the connection
  // stands.
  if (!error) peer.socket_->non_blocking(true, error);
  if (error) peer.socket_.reset();
  return peer;
}

PeerSocket PeerSocket::ConnectIPv6(int port) {
  return ConnectTo(tcp::endpoint(asio::ip::address_v6::loopback(), static_cast<unsigned short>(port)));
}

PeerSocket PeerSocket::Connect(int port) {
  return ConnectTo(Loopback(port));
}

PeerSocket PeerSocket::StartConnect(int port) {
  PeerSocket peer;
  asio::error_code error;
  peer.socket_.emplace(PeerContext());
  peer.socket_->open(tcp::v4(), error);
  // Must come before the connect below, which would otherwise wait for the outcome.
  if (!error) peer.socket_->non_blocking(true, error);
  if (error) {
    peer.socket_.reset();
    return peer;
  }
  // Asio's own connect waits for the outcome whatever the socket's mode, so the system's is called.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(peer.socket_->native_handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // The outcome of the connect is not looked at, so IsOpen is true here even while the connection
  // is pending or after it was refused.
  return peer;
}

PeerSocket PeerSocket::ConnectFrom(const char* source, int port, std::chrono::milliseconds limit) {
  PeerSocket peer;
  asio::error_code error;
  peer.socket_.emplace(PeerContext());
  peer.socket_->open(tcp::v4(), error);
  if (!error) peer.socket_->bind(tcp::endpoint(asio::ip::make_address_v4(source, error), 0), error);
  if (!error) peer.socket_->non_blocking(true, error);
  if (error) {
    peer.socket_.reset();
    return peer;
  }
  // The system's connect, so that the wait for its outcome has a deadline of its own.
  const tcp::endpoint server = Loopback(port);
  ::connect(peer.socket_->native_handle(), server.data(), static_cast<OptionLength>(server.size()));
  PollEntry entry{};
  entry.fd = peer.socket_->native_handle();
  entry.events = POLLOUT;
  int failure = 0;
  OptionLength size = sizeof failure;
  // The socket becomes ready when the connect ends either way, so SO_ERROR has to tell success (0)
  // from failure. When the time runs out, the poll returns 0 and the attempt counts as failed.
  const bool connected =
      PollSockets(&entry, 1, static_cast<int>(limit.count())) == 1 &&
      ::getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failure), &size) == 0 &&
      failure == 0;
  if (!connected) peer.socket_.reset();
  return peer;
}

bool PeerSocket::IsOpen() const {
  return (socket_ && socket_->is_open()) || (acceptor_ && acceptor_->is_open());
}

int PeerSocket::Port() const {
  asio::error_code error;
  const tcp::endpoint local = socket_     ? socket_->local_endpoint(error)
                              : acceptor_ ? acceptor_->local_endpoint(error)
                                          : tcp::endpoint();
  // The IsOpen test covers the empty object, whose default endpoint would give port 0 without an
  // error.
  return error || !IsOpen() ? -1 : local.port();
}

PeerSocket PeerSocket::Accept(std::chrono::milliseconds limit) const {
  PeerSocket accepted;
  if (!acceptor_) return accepted;
  const auto deadline = Clock::now() + limit;
  // The clock is read before the first try, so a limit of zero accepts nothing. Any accept error,
  // not just would_block, leads to another try until then.
  while (Clock::now() < deadline) {
    asio::error_code error;
    tcp::socket socket(PeerContext());
    acceptor_->accept(socket, error);
    if (!error) {
      // Set explicitly, since whether an accepted socket takes over the listener's mode depends on
      // the system.
      socket.non_blocking(true, error);
      accepted.socket_.emplace(std::move(socket));
      return accepted;
    }
    ServiceStep();
  }
  return accepted;
}

bool PeerSocket::Send(const Bytes& bytes) const {
  if (!socket_) return false;
  std::size_t sent = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (sent < bytes.size() && Clock::now() < deadline) {
    asio::error_code error;
    // A short write moves the start along: if 6 of 10 bytes are taken, the next call offers the 4
    // from offset 6. On an error the call returns 0, so sent stays right.
    sent += socket_->send(asio::buffer(bytes.data() + sent, bytes.size() - sent), 0, error);
    if (error == asio::error::would_block) {
      // The buffer is full until the other end reads. When that end is the layer, only servicing
      // it here makes room.
      ServiceStep();
    } else if (error) {
      return false;
    }
  }
  return sent == bytes.size();
}

void PeerSocket::SendNow(const Bytes& bytes) const {
  if (!socket_) return;
  asio::error_code ignored;
  // A short write is not continued, so a nearly full socket may take just the front of the bytes.
  socket_->send(asio::buffer(bytes), 0, ignored);
}

long PeerSocket::ReadNow(std::uint8_t* into, std::size_t count) const {
  if (!socket_) return -1;
  asio::error_code error;
  // Asio reports the end of the stream as an error and not as a count of 0, which leaves 0 free to
  // mean that nothing is waiting.
  const std::size_t got = socket_->read_some(asio::buffer(into, count), error);
  if (error == asio::error::would_block) return 0;
  if (error) return -1;
  return static_cast<long>(got);
}

Bytes PeerSocket::Read(std::size_t count, std::chrono::milliseconds limit) const {
  Bytes bytes(count);
  std::size_t got = 0;
  const auto deadline = Clock::now() + limit;
  while (got < count && Clock::now() < deadline) {
    const long step = ReadNow(bytes.data() + got, count - got);
    // Leaves before the cast below could turn -1 into a huge count; the bytes already read are
    // kept.
    if (step < 0) break;
    if (step == 0) ServiceStep();
    got += static_cast<std::size_t>(step);
  }
  bytes.resize(got);
  return bytes;
}

bool PeerSocket::SeesClosed(std::chrono::milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  std::array<std::uint8_t, 512> sink{};
  while (Clock::now() < deadline) {
    // The end of the stream comes up only after the bytes queued before it, so those have to be
    // read away first.
    const long step = ReadNow(sink.data(), sink.size());
    if (step < 0) return true;
    if (step == 0) ServiceStep();
  }
  return false;
}

bool PeerSocket::ClosedByTheOtherEnd() const {
  std::array<std::uint8_t, 64> sink{};
  for (;;) {
    const long step = ReadNow(sink.data(), sink.size());
    // Goes on while bytes come. With 100 bytes and then a close, the steps are 64, 36 and -1,
    // giving true; if the connection is still open, the last step is 0, giving false.
    if (step <= 0) return step < 0;
  }
}

std::size_t PeerSocket::DrainUntilClosed(std::chrono::milliseconds limit) const {
  std::array<std::uint8_t, 1024> sink{};
  std::size_t total = 0;
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    const long step = ReadNow(sink.data(), sink.size());
    if (step < 0) break;
    if (step == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    total += static_cast<std::size_t>(step);
  }
  // Also reached when the time is up, so the total alone does not tell whether the peer closed.
  return total;
}

void PeerSocket::Vanish() {
  if (socket_) {
    asio::error_code ignored;
    // Lingering for zero seconds makes the close drop unsent data and send a reset instead of an
    // orderly end, so it must be set before the close.
    socket_->set_option(asio::socket_base::linger(true, 0), ignored);
    socket_->close(ignored);
  }
  socket_.reset();
  acceptor_.reset();
}

void PeerSocket::ShrinkBuffers() const {
  asio::error_code ignored;
  if (socket_) {
    socket_->set_option(asio::socket_base::send_buffer_size(1), ignored);
    socket_->set_option(asio::socket_base::receive_buffer_size(1), ignored);
  }
  // Connections accepted later take their buffer sizes from the listener, so shrinking it makes
  // them small from the start.
  if (acceptor_) {
    acceptor_->set_option(asio::socket_base::send_buffer_size(1), ignored);
    acceptor_->set_option(asio::socket_base::receive_buffer_size(1), ignored);
  }
}

bool HasIPv6Loopback() {
  asio::error_code error;
  tcp::acceptor probe(PeerContext());
  probe.open(tcp::v6(), error);
  // Opening an IPv6 socket can succeed where ::1 is not configured; only the bind proves the
  // address exists.
  if (!error) probe.bind(tcp::endpoint(asio::ip::address_v6::loopback(), 0), error);
  return !error;
}

int UnusedPort() {
  // Gives -1 when the probe could not listen. The port is not reserved, so use it soon, before the
  // system hands it to another socket.
  const PeerSocket probe = PeerSocket::Listen();
  return probe.Port();  // closed again when probe goes, so nobody listens there
}

}  // namespace tavolen::testing
