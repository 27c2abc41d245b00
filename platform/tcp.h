// TCP connections named by integer handles, each send framed with a 4-byte little-endian length.
// Everything runs on the calling thread: the network is serviced by ProcessMessage and at the start of
// every operation here.
#pragma once

#include <cstdint>

namespace tavolen::platform {

struct IPv4Address {
  std::uint8_t bytes[4];  // in dotted order: bytes[0] is the first number
};

// Connects to address:port, reusing an established connection to the same address and port.
// Blocks at most 2000 ms (a refusal may come sooner). Result: the connection's handle, or -1.
int ConnectNetWork(IPv4Address address, int port);

// Starts listening on all local addresses (the system's largest backlog); from then on incoming
// connections are accepted by the layer itself. Result: 0 when listening, -1 when it could not start
// (logged).
int ListenNetWork(int port);

// Result: the handle of an accepted connection not reported before (each is reported once), or -1.
int NextAcceptedNetWork();

// Result: the handle of a connection the peer has closed, not reported before (each once), or -1.
int NextLostNetWork();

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

// Writes up to max file descriptors the network waits on (listening and connected sockets) into fds.
// Result: how many were written. Lets an idle pump sleep until the network has something to say.
int NetworkWaitDescriptors(int* fds, int max);

}  // namespace tavolen::platform
