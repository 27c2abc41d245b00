// TCP connections named by integer handles, each send framed with a 4-byte little-endian length, over
// IPv6 and IPv4 alike. Everything runs on the calling thread: the network is serviced by ProcessMessage
// and at the start of every operation here. Only the resolution of host names runs on threads of the
// layer's own, which the caller never waits for longer than a connect's deadline.
#pragma once

#include <cstdint>
#include <functional>

namespace tavolen::platform {

// Connections the layer holds at once, whatever their state, until the program closes them.
inline constexpr int kMaxNetWorkConnections = 16;

// Accepted connections the layer holds at once while they are open or not yet reported. When one more
// comes, a connection that has not yet delivered a whole frame gives way: one of the host holding the
// most (an IPv4 address, or an IPv6 /64), so a host that opens many connections only crowds out its
// own, and among its own one that has had its 2 s to deliver a frame before one that has not.
inline constexpr int kMaxHeldAcceptedNetWork = 8;

struct IPv4Address {
  std::uint8_t bytes[4];  // in dotted order: bytes[0] is the first number
};

// Connects to host:port, reusing the established connection that was asked for the same server and port,
// however it was written: addresses are compared by value ("::1" is "0:0:0:0:0:0:0:1", an IPv4-mapped
// address is its IPv4 address), names without case or a final '.'. host is an IPv4 address
// ("192.168.0.5"), an IPv6 address ("2001:db8::5", "fe80::1%eth0"), or a host name, which is resolved;
// the addresses found are tried in turn, IPv6 and IPv4 alike, an IPv4-mapped one over IPv4. Resolving
// and connecting together block at most 2000 ms (a refusal may come sooner). Result: the connection's
// handle, or -1 (one log line says why).
int ConnectNetWork(const char* host, int port);

// As ConnectNetWork with the address in dotted form.
int ConnectNetWork(IPv4Address address, int port);

// What resolving a host name found: the addresses as text ("::1", "127.0.0.1"), in the order to try
// them, or why there are none.
struct NetWorkResolution {
  static constexpr int kMostAddresses = 8;
  int count = 0;
  char addresses[kMostAddresses][64] = {};
  char error[128] = {};
};

// Resolves a host name into found. Runs on a thread of the layer's own, so it may block.
using NetWorkResolver = std::function<void(const char* host, NetWorkResolution& found)>;

// Puts resolver in place of the system's, which an empty one puts back. Tests use it to keep every
// query on the machine and to make a resolution slow.
void SetNetWorkResolver(NetWorkResolver resolver);

// Starts listening on all local addresses, IPv6 and IPv4 on one socket (IPv4 alone, logged, where the
// system has no IPv6 or another program holds the port on IPv6 alone), with the system's largest
// backlog; from then on incoming connections are accepted by the layer itself. On Windows the port is
// bound for exclusive use, so no other program can bind it while the layer listens. Result: 0 when
// listening, -1 when it could not start (logged).
int ListenNetWork(int port);

// Result: the handle of an accepted connection not reported before (each is reported once), or -1.
int NextAcceptedNetWork();

// Result: the handle of a connection the peer has closed, not reported before (each once), or -1.
int NextLostNetWork();

// Result: 1 when the connection the handle names is lost (the peer closed it, or it failed), 0 while it
// is established; -1 for a handle naming nothing.
int NetWorkLost(int handle);

// Result: payload bytes of completely received frames not yet taken; -1 for a handle naming nothing.
int GetNetWorkDataLength(int handle);

// Moves count payload bytes, in arrival order, into buffer, across the ends of frames. Result: 0 on
// success; -1, taking nothing, when fewer are held, count is negative or the handle names nothing.
int NetWorkRecv(int handle, void* buffer, int count);

// Result: the payload bytes of the oldest completely received frame not yet taken (what NetWorkRecv
// left of it, when it took part), 0 when none waits; -1 for a handle naming nothing. A frame without
// payload is never reported.
int GetNetWorkFrameLength(int handle);

// Moves the oldest completely received frame's payload into buffer, at most size bytes, and drops the
// rest of that frame, so the next call starts at the next frame. Result: the bytes moved; -1, taking
// nothing, when no whole frame waits, size is negative or the handle names nothing.
int NetWorkRecvFrame(int handle, void* buffer, int size);

// Queues count bytes as one frame and starts sending it. Result: 0 when queued; -1 when the connection
// is not, or no longer, established.
int NetWorkSend(int handle, const void* bytes, int count);

// Sends what is still queued (waiting at most 1000 ms) and closes the connection so the peer sees it
// lost. A handle that names nothing is ignored.
void CloseNetWork(int handle);

// Closes every connection and stops listening (used when the layer shuts down).
void CloseAllNetWork();

// Reads arrived data, accepts incoming connections and notes closed ones, without blocking. What it
// gathers, and all news before it, counts as seen (see NetworkNewsWaiting).
void ServiceNetwork();

// Result: 1 when an operation other than ServiceNetwork has gathered news since the latest
// ServiceNetwork: a connection accepted or lost, or a frame completed. No socket is left to wake a wait
// for such news, so a wait about to sleep returns instead. Each piece of news counts once, whether or
// not the program ever asks for it, so reports nobody reads cannot keep an idle wait awake.
int NetworkNewsWaiting();

// An OS socket as the waits of the window layer see it: a file descriptor on Linux, a SOCKET on Windows.
using NetworkSocket = std::uintptr_t;

// Writes up to max sockets the network waits on (listening and connected) into sockets.
// Result: how many were written. Lets an idle pump sleep until the network has something to say.
int NetworkWaitDescriptors(NetworkSocket* sockets, int max);

}  // namespace tavolen::platform
