#include "net/waiting_clients.h"

#include <algorithm>
#include <array>

#include "platform/log.h"
#include "platform/tcp.h"

namespace tavolen::net_detail {
namespace {

// Oldest first. A fixed array: the watch runs in the frame loop, which allocates nothing.
struct ClientWatch {
  std::array<int, kMostWatchedClients> handles{};
  int count = 0;
  bool on = false;
};

ClientWatch& Watch() {
  static ClientWatch watch;
  return watch;
}

// Takes the entry at index out of the watch, keeping the order of the rest.
void Remove(ClientWatch& watch, int index) {
  std::copy(watch.handles.begin() + index + 1, watch.handles.begin() + watch.count,
            watch.handles.begin() + index);
  --watch.count;
}

// Result: the oldest watched connection holding a whole frame, or -1.
int FirstWithAFrame(const ClientWatch& watch) {
  for (int i = 0; i < watch.count; ++i) {
    const int handle = watch.handles[static_cast<unsigned>(i)];
    if (platform::GetNetWorkFrameLength(handle) > 0) return handle;
  }
  return -1;
}

// Closes the connections gone without a whole frame; the layer has logged each loss.
void DropGoneClients(ClientWatch& watch) {
  for (int i = watch.count - 1; i >= 0; --i) {
    const int handle = watch.handles[static_cast<unsigned>(i)];
    if (platform::NetWorkLost(handle) != 1 || platform::GetNetWorkFrameLength(handle) > 0) continue;
    platform::CloseNetWork(handle);
    Remove(watch, i);
  }
}

void CloseUnused(int handle, const char* why) {
  platform::LogLine("Network: connection %d closed without a move: %s", handle, why);
  platform::CloseNetWork(handle);
}

// Watches a newly accepted connection. Every watched handle names a connection of the layer's table
// until the watch closes it, so there is always room; were there none, the newcomer would be closed.
void Take(ClientWatch& watch, int accepted) {
  if (watch.count == kMostWatchedClients) DropGoneClients(watch);
  if (watch.count == kMostWatchedClients) {
    CloseUnused(accepted, "too many connections watched");
    return;
  }
  watch.handles[static_cast<unsigned>(watch.count++)] = accepted;
}

}  // namespace

void StartClientWatch() {
  Watch() = ClientWatch{};
  Watch().on = true;
}

bool WatchingClients() {
  return Watch().on;
}

int WatchWaitingClients() {
  ClientWatch& watch = Watch();
  for (int accepted; (accepted = platform::NextAcceptedNetWork()) != -1;) Take(watch, accepted);
  const int chosen = FirstWithAFrame(watch);
  if (chosen == -1) {
    DropGoneClients(watch);
    return watch.count > 0 ? watch.handles[0] : -1;
  }
  for (int i = 0; i < watch.count; ++i) {
    const int handle = watch.handles[static_cast<unsigned>(i)];
    if (handle != chosen) CloseUnused(handle, "another connection brought the client's first move");
  }
  watch = ClientWatch{};
  return chosen;
}

void ResetClientWatch() {
  Watch() = ClientWatch{};
}

void EndClientWatch() {
  ClientWatch& watch = Watch();
  for (int i = 0; i < watch.count; ++i)
    CloseUnused(watch.handles[static_cast<unsigned>(i)], "the wait for the client's first move ended");
  watch = ClientWatch{};
}

}  // namespace tavolen::net_detail
