// The server's watch over the connections that may be its client's. The client always moves first, so
// until one connection has delivered a whole frame every accepted one is watched, and the first to
// deliver one becomes the match's: a probe that connects and holds its connection (a banner grabber, a
// scanner) cannot stand in the client's place.
#pragma once

#include "platform/tcp.h"

namespace tavolen::net_detail {

// Connections watched at once: every one the TCP layer can hold, so the watch never has to choose whom
// to close. The layer does, fairly by host and with a grace for the first frame, when too many come in;
// the watch drops what the layer closed.
inline constexpr int kMostWatchedClients = platform::kMaxNetWorkConnections;

// Starts watching (the server's wait begins); nothing is watched yet.
void StartClientWatch();

// Result: true from StartClientWatch until a connection has been chosen or the watch has ended.
bool WatchingClients();

// Takes the connections accepted since the last call into the watch, drops those gone without a whole
// frame, and chooses the oldest holding a whole frame, closing the others (one log line each) and
// ending the watch. Result: the chosen connection's handle; while none is chosen, the oldest watched
// one's (the match's handle until then), or -1 when none is watched.
int WatchWaitingClients();

// Closes every connection still watched (one log line each) and ends the watch: the match is over
// before the client moved, or the wait ended without a connection.
void EndClientWatch();

// Back to no watch, closing nothing (the match's state is reset).
void ResetClientWatch();

}  // namespace tavolen::net_detail
