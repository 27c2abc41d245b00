// Sleeping until something happens: input from the display server, a pad, network traffic, a quit
// signal or a wake from another thread.
#include <poll.h>

#include <algorithm>
#include <array>

#include "platform/core/os.h"
#include "platform/tcp.h"
#include "platform/x11/display.h"
#include "platform/x11/pads.h"
#include "platform/x11/pump_wake.h"
#include "platform/x11/quit_signals.h"

namespace tavolen::platform::x11 {
namespace {

constexpr int kMostNetworkSockets = 32;

// Everything a wait watches: the display, the quit signal, the wake, the pads and the network.
struct Watched {
  std::array<pollfd, 3 + kMostPads + kMostNetworkSockets> fds{};
  nfds_t count = 0;

  void Add(int fd) {
    if (fd >= 0 && count < fds.size()) fds[count++] = pollfd{fd, POLLIN, 0};
  }
};

void AddNetwork(Watched& watched) {
  std::array<NetworkSocket, kMostNetworkSockets> sockets{};
  const int count =
      std::clamp(NetworkWaitDescriptors(sockets.data(), kMostNetworkSockets), 0, kMostNetworkSockets);
  for (int i = 0; i < count; ++i) watched.Add(static_cast<int>(sockets[static_cast<std::size_t>(i)]));
}

}  // namespace
}  // namespace tavolen::platform::x11

namespace tavolen::platform::os {

void WaitForActivity(int timeoutMs) {
  using namespace x11;
  Display* display = XDisplay();
  if (display == nullptr || QuitRequested()) return;
  if (XPending(display) > 0) return;      // flushes the requests too
  if (NetworkNewsWaiting() != 0) return;  // gathered outside the pump: no socket would wake the wait
  Watched watched;
  watched.Add(ConnectionNumber(display));
  watched.Add(QuitSignalDescriptor());
  watched.Add(PumpWakeDescriptor());
  std::array<int, kMostPads> pads{};
  const int padCount = PadDescriptors(pads.data(), kMostPads);
  for (int i = 0; i < padCount; ++i) watched.Add(pads[static_cast<std::size_t>(i)]);
  AddNetwork(watched);
  poll(watched.fds.data(), watched.count, timeoutMs);
  TakePumpWake();
}

}  // namespace tavolen::platform::os
