// The two ways of asking a home router to forward a port: UPnP IGD and NAT-PMP, each through Debian's
// client library (the Windows build has UPnP only). Both run only in the router dialogue, a process of its
// own; each call that waits on the network begins a step of the
// dialogue, whose bound the game enforces on the process from outside (the libraries' own timeouts, and
// ours where a library lets the caller wait, keep a well-behaved router well within it).
#pragma once

#include <memory>

#include "platform/port_mapping/reporter.h"

namespace tavolen::platform {

inline constexpr int kLeaseSeconds = 3600;
// External ports asked for in turn when the router refuses the one before (another machine holds it).
inline constexpr int kExternalPortTries = 4;

// What is asked: forward TCP port (external and internal alike, at first) to this machine.
struct MappingRequest {
  int port = 0;
};

// What a router made.
struct Forwarding {
  int externalPort = 0;
  char publicAddress[46] = {};  // as the router reports it; "" when it gave none
};

class UpnpRouter {
 public:
  explicit UpnpRouter(const Reporter& reporter);
  ~UpnpRouter();
  UpnpRouter(const UpnpRouter&) = delete;
  UpnpRouter& operator=(const UpnpRouter&) = delete;

  // Discovers an Internet Gateway Device on the LAN, also one that reports itself not connected.
  // Result: true when one was found.
  bool Discover();

  // Asks the gateway Discover found for the forwarding, trying other external ports when it refuses
  // one, then for its public address. Result: true when a forwarding with a public address was made.
  bool Forward(const MappingRequest& request, Forwarding& made);

  // Opens an IPv6 pinhole for the port to lanIPv6 on the gateway Forward found, where it offers them
  // (asked over IPv6, so a discovery of its own). Does nothing without a gateway or an address.
  void OpenPinhole(const char* lanIPv6);

  // Asks again with a fresh lease, for the forwarding and the pinhole.
  void Renew();

  // Deletes the forwarding and the pinhole made.
  void Delete();

 private:
  // Asks for the forwarding from externalPort. Result: the UPnP result code, 0 when it was made.
  int AddMapping(int externalPort);
  // Finds the gateway again over IPv6, whose control the pinhole is asked through. Result: true when found.
  bool DiscoverOverIPv6();

  const Reporter& reporter_;
  struct Igd;
  std::unique_ptr<Igd> igd_;  // the device found and what was made on it
#ifdef _WIN32
  bool winsockStarted_ = false;  // the library's sockets need Winsock started
#endif
};

class NatPmpRouter {
 public:
  explicit NatPmpRouter(const Reporter& reporter);
  ~NatPmpRouter();
  NatPmpRouter(const NatPmpRouter&) = delete;
  NatPmpRouter& operator=(const NatPmpRouter&) = delete;

  // Asks the default gateway for its public address, then for the forwarding (the router chooses the
  // external port when the one asked for is taken). Result: true when a forwarding was made.
  bool Forward(const MappingRequest& request, Forwarding& made);

  void Renew();
  void Delete();

 private:
  struct Gateway;
  const Reporter& reporter_;
  std::unique_ptr<Gateway> gateway_;  // the gateway asked and what it made
};

}  // namespace tavolen::platform
