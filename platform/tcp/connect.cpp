// Connecting: to an address, or to a host name resolved off the game's thread, then to the addresses
// found in turn, all within one deadline.
#include <algorithm>
#include <array>
#include <asio/executor_work_guard.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/log.h"
#include "platform/tcp.h"
#include "platform/tcp/layer.h"
#include "platform/tcp/resolver.h"

namespace tavolen::platform {
namespace {

using namespace tcp_detail;
using Clock = std::chrono::steady_clock;

constexpr auto kConnectTimeout = std::chrono::milliseconds(2000);
// The longest host text a connect takes (a first line of the address file holds at most 255 bytes).
constexpr std::size_t kLongestHost = 255;

struct Addresses {
  std::array<asio::ip::address, NetWorkResolution::kMostAddresses> list{};
  int count = 0;
};

// Why a connect failed, gathered for its one log line.
struct Why {
  std::array<char, 512> text{};
  std::size_t used = 0;

  void Add(const char* format, const char* detail) {
    if (used >= text.size()) return;
    const int written = std::snprintf(text.data() + used, text.size() - used, format, detail);
    if (written > 0) used = std::min(text.size(), used + static_cast<std::size_t>(written));
  }
};

// Result: the address itself, or the IPv4 address an IPv4-mapped IPv6 address holds: where IPv6 sockets
// begin IPv6-only (Windows; Linux with bindv6only=1) only an IPv4 socket reaches it.
asio::ip::address Unmapped(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  return address;
}

char LowerCase(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Result: host (at most kLongestHost bytes) in one form however it is written: an address literal by its
// value ("0:0:0:0:0:0:0:1" is "::1", "::ffff:127.0.0.1" is "127.0.0.1"), a name lower-cased without a
// final '.'. Allocates nothing: it runs at every move of a match.
ServerName CanonicalServer(const char* host) {
  ServerName server;
  asio::error_code error;
  const asio::ip::address literal = asio::ip::make_address(host, error);
  if (!error) {
    server.isAddress = true;
    server.address = Unmapped(literal);
    return server;
  }
  std::size_t length = std::strlen(host);
  if (length > 0 && host[length - 1] == '.') --length;
  for (std::size_t i = 0; i < length; ++i) server.name[i] = LowerCase(host[i]);
  return server;
}

bool SameServer(const ServerName& one, const ServerName& other) {
  if (one.isAddress != other.isAddress) return false;
  return one.isAddress ? one.address == other.address : std::strcmp(one.name.data(), other.name.data()) == 0;
}

// Result: the established outgoing connection that was asked for the same server and port, or nullptr.
// The server asked for, not the peer's address, is compared: the system may connect an address such as
// 0.0.0.0 to another, and a name may resolve to other addresses at every call.
Connection* FindEstablished(const ServerName& server, int port) {
  for (Connection& connection : TheLayer().connections) {
    if (connection.state == LinkState::Established && !connection.accepted &&
        connection.requestedPort == port && SameServer(connection.requested, server)) {
      return &connection;
    }
  }
  return nullptr;
}

// Starts connecting the slot's new socket; the handler records the outcome in the slot.
// Result: 0 when the attempt is under way, -1 when the socket could not be opened (slot released).
int BeginConnect(Connection& connection, const asio::ip::tcp::endpoint& endpoint, Why& why) {
  connection.socket.emplace(TheLayer().io);
  connection.state = LinkState::Connecting;
  connection.connectDone = false;
  asio::error_code error;
  connection.socket->open(endpoint.protocol(), error);
  if (error) {
    why.Add("no socket: %s", error.message().c_str());
    Release(connection);
    return -1;
  }
  ++connection.pendingOperations;
  connection.socket->async_connect(endpoint, [&connection](const asio::error_code& outcome) {
    --connection.pendingOperations;
    connection.connectDone = true;
    connection.connectError = outcome;
  });
  return 0;
}

// Writes "host:port", an IPv6 address in brackets, for the log.
void FormatTarget(char* text, std::size_t size, const char* host, int port) {
  std::snprintf(text, size, std::strchr(host, ':') != nullptr ? "[%s]:%d" : "%s:%d", host, port);
}

// Waits, servicing the network, until the resolution is done or the deadline passes.
void AwaitResolution(const Resolution& resolution, Clock::time_point deadline) {
  // Keeps the io_context waiting for the resolving thread's handler even when nothing else is pending.
  auto busy = asio::make_work_guard(TheLayer().io);
  DriveUntil([&resolution] { return resolution.done; }, deadline);
}

// Finds the addresses host names: itself when it is an address, else what the resolver finds before
// the deadline. Result: true when there is at least one; false with why written.
bool FindAddresses(const char* host, Clock::time_point deadline, Addresses& found, Why& why) {
  asio::error_code error;
  const asio::ip::address literal = asio::ip::make_address(host, error);
  if (!error) {
    found.list[0] = Unmapped(literal);
    found.count = 1;
    return true;
  }
  if (std::strchr(host, ':') != nullptr) {
    why.Add("%s", "not an IPv6 address");
    return false;
  }
  const std::shared_ptr<Resolution> resolution = StartResolving(host, TheLayer().resolverLink);
  AwaitResolution(*resolution, deadline);
  if (!resolution->done) {
    why.Add("%s", "the name did not resolve within 2000 ms");
    return false;
  }
  const NetWorkResolution& answer = resolution->found;
  for (int i = 0; i < std::min(answer.count, NetWorkResolution::kMostAddresses); ++i) {
    const asio::ip::address address = asio::ip::make_address(answer.addresses[i], error);
    if (!error) found.list[static_cast<std::size_t>(found.count++)] = Unmapped(address);
  }
  if (found.count > 0) return true;
  why.Add("the name does not resolve (%s)", answer.error[0] != '\0' ? answer.error : "no address");
  return false;
}

// Tries the addresses in turn, each with an equal share of the time left, so a refusal hands its rest
// on to the next. Result: the handle of the first that connects; -1 with why written.
int ConnectToAny(const Addresses& addresses, int port, Clock::time_point deadline, Why& why) {
  for (int i = 0; i < addresses.count; ++i) {
    const asio::ip::tcp::endpoint endpoint(addresses.list[static_cast<std::size_t>(i)],
                                           static_cast<unsigned short>(port));
    if (addresses.count > 1) {
      char shown[96];
      FormatEndpoint(shown, sizeof shown, endpoint);
      why.Add(i == 0 ? "%s: " : "; %s: ", shown);
    }
    Connection* connection = FreeSlot();
    if (connection == nullptr) {
      why.Add("%s", "too many connections held");
      return -1;
    }
    if (BeginConnect(*connection, endpoint, why) != 0) continue;
    const auto now = Clock::now();
    const auto attemptDeadline = now + (deadline - now) / (addresses.count - i);
    DriveUntil([connection] { return connection->connectDone; }, attemptDeadline);
    if (connection->connectDone && !connection->connectError) {
      const int handle = Establish(*connection, false);  // releases the slot itself when it fails
      if (handle >= 0) return handle;
      why.Add("%s", "failed at once");
      continue;
    }
    if (connection->connectDone) {
      why.Add("%s", connection->connectError.message().c_str());
    } else {
      why.Add("%s", attemptDeadline == deadline ? "no answer within 2000 ms"
                                                : "no answer in its share of the time");
    }
    Release(*connection);
  }
  return -1;
}

}  // namespace

int ConnectNetWork(const char* host, int port) {
  Drive();
  if (host == nullptr) host = "";
  // No connection is ever made to an empty or too long host, so "" finds none.
  const ServerName server = CanonicalServer(std::strlen(host) > kLongestHost ? "" : host);
  if (Connection* existing = FindEstablished(server, port)) return existing->handle;
  char target[kLongestHost + 16];
  FormatTarget(target, sizeof target, host, port);
  const auto deadline = Clock::now() + kConnectTimeout;
  Why why;
  if (port < 0 || port > 65535) {
    why.Add("%s", "no such port");
  } else if (host[0] == '\0' || std::strlen(host) > kLongestHost) {
    why.Add("%s", host[0] == '\0' ? "no host" : "the host text is too long");
  } else {
    Addresses addresses;
    if (FindAddresses(host, deadline, addresses, why)) {
      const int handle = ConnectToAny(addresses, port, deadline, why);
      if (handle >= 0) {
        Connection* connection = Find(handle);
        connection->requested = server;
        connection->requestedPort = port;
        return handle;
      }
    }
  }
  LogLine("TCP: cannot connect to %s: %s", target, why.text.data());
  return -1;
}

int ConnectNetWork(IPv4Address address, int port) {
  char host[16];
  std::snprintf(host, sizeof host, "%u.%u.%u.%u", address.bytes[0], address.bytes[1], address.bytes[2],
                address.bytes[3]);
  return ConnectNetWork(host, port);
}

void SetNetWorkResolver(NetWorkResolver resolver) {
  UseResolver(std::move(resolver));
}

}  // namespace tavolen::platform
