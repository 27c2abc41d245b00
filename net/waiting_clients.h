// The server's watch over the connections that may be its client's. The client always moves first, so
// until one connection has delivered a whole frame every accepted one is watched, and the first to
// deliver one becomes the match's: a probe that connects and holds its connection (a banner grabber, a
// scanner) cannot stand in the client's place.
#pragma once

#include "platform/tcp.h"

namespace tavolen::net_detail {

// Connections watched at once: half of the accepted ones the TCP layer holds, so the layer has room to
// accept a few more between two looks (it closes what comes over its cap at once), and a newcomer then
// closes the oldest silent one: a probe is old by the time the client comes.
inline constexpr int kMostWatchedClients = platform::kMaxHeldAcceptedNetWork / 2;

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
