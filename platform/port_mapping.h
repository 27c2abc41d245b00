// The home router's forwarding of the Server's port, and the addresses another player puts in IP.dat.
// Everything that talks to the router (UPnP IGD, else NAT-PMP) is the router dialogue, made only for the
// Server: a process of its own under limits of memory and processor time (resource limits on Linux, a
// job object on Windows), which a helper thread of the game starts, watches and kills. The game's thread only
// polls for news and never waits for the router, except for a bounded moment at the end while the
// mapping is deleted.
#pragma once

namespace tavolen::platform {

// What the helper has found so far; a text is empty until it is known.
struct PortMappingNews {
  // What a player on the internet puts in IP.dat: "203.0.113.5", or "203.0.113.5:50092" when the router
  // forwards another external port. Empty while no forwarding is in place, and when the router's public
  // address is one the internet cannot reach (the router then sits behind another NAT).
  char publicAddress[64] = {};
  // This machine's addresses on its LAN: the IPv4 one, and a global IPv6 one when it has one.
  char lanIPv4[16] = {};
  char lanIPv6[46] = {};
};

// Starts the helper, for the TCP port the Server listens on: it finds this machine's LAN addresses, asks
// the router to forward the port (with a lease of about an hour, renewed while it runs) and opens an
// IPv6 pinhole where the router offers one. Each step waits a few seconds at most for an answer (a
// device that dribbles its answer out slows the helper, never the game); everything it finds and does
// is logged. Does nothing when the helper already runs.
void StartPortMapping(int port);

// Result: 1 when there is news since the last call (written to *news), else 0. Takes a lock held only
// for copies; the helper wakes the pump when it has news.
int TakePortMappingNews(PortMappingNews* news);

// Asks the helper to delete the mapping and the pinhole and to end; returns at once.
void EndPortMapping();

// Ends the helper (EndPortMapping first, when not done yet), waiting at most kPortMappingEndMilliseconds
// for the deletion. A dialogue still busy then is killed with its process, logging nothing more; the
// router's lease ends what it leaves. Does nothing when no helper was started.
inline constexpr int kPortMappingEndMilliseconds = 1500;
void FinishPortMapping();

// The router dialogue's process is the game's executable started again with an internal argument.
// Result: when argv is that process's, its exit status once the dialogue ends; else -1, and the
// command line is the player's. Called first thing in main.
int RunPortMappingDialogueWhenAsked(int argc, char** argv);

}  // namespace tavolen::platform
