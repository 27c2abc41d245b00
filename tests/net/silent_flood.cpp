#include "tests/net/silent_flood.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using AddressLength = int;
#else
#include <sys/socket.h>
using AddressLength = socklen_t;
#endif

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <deque>

namespace tavolen::testing {
namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Connections the flood holds open at once; older ones are reset to make room.
constexpr std::size_t kMostHeld = 256;

void Reset(tcp::socket& socket) {
  asio::error_code ignored;
  socket.set_option(asio::socket_base::linger(true, 0), ignored);
  socket.close(ignored);
}

// Starts one connect from source to server without waiting for it; errors leave the socket closed.
void StartConnect(tcp::socket& socket, const tcp::endpoint& source, const tcp::endpoint& server) {
  asio::error_code error;
  socket.open(tcp::v4(), error);
  if (!error) socket.bind(source, error);
  if (!error) socket.non_blocking(true, error);
  if (error) {
    socket.close(error);
    return;
  }
  ::connect(socket.native_handle(), server.data(), static_cast<AddressLength>(server.size()));
}

}  // namespace

SilentFlood::SilentFlood(const char* source, int port, int perSecond, std::chrono::milliseconds longest)
    : source_(source), thread_([this, port, perSecond, longest] { Run(port, perSecond, longest); }) {}

SilentFlood::~SilentFlood() {
  Stop();
}

void SilentFlood::Stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void SilentFlood::Run(int port, int perSecond, std::chrono::milliseconds longest) {
  asio::io_context context;
  const tcp::endpoint source(asio::ip::make_address_v4(source_), 0);
  const tcp::endpoint server(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port));
  std::deque<tcp::socket> held;
  const auto start = Clock::now();
  while (!stopping_ && Clock::now() - start < longest) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int due = static_cast<int>(seconds * perSecond) + 1;
    while (started_ < due && !stopping_) {
      if (held.size() == kMostHeld) {
        Reset(held.front());
        held.pop_front();
      }
      held.emplace_back(context);
      StartConnect(held.back(), source, server);
      ++started_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (tcp::socket& socket : held) Reset(socket);
}

}  // namespace tavolen::testing
