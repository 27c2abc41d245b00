#include "platform/sdl/event_wait.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <array>

#include "platform/log.h"
#include "platform/tcp.h"

namespace tavolen::platform::sdl {
namespace {

constexpr int kMostNetworkSockets = 32;
constexpr int kFallbackSliceMs = 20;  // without a display descriptor, how often the network is looked at

int displayFd = -1;

// Result: the file descriptor of the window's X11 connection, or -1 for other video drivers.
int DisplayDescriptor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

// Waits without a display descriptor: SDL's own wait, in slices while the network needs watching.
void WaitWithoutDisplay(pollfd* network, nfds_t count, int timeoutMs) {
  if (count == 0) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
    return;
  }
  for (int waited = 0; waited < timeoutMs; waited += kFallbackSliceMs) {
    if (poll(network, count, 0) > 0) return;
    if (SDL_WaitEventTimeout(nullptr, std::min(kFallbackSliceMs, timeoutMs - waited)) != 0) return;
  }
}

}  // namespace

void StartEventWait(SDL_Window* window) {
  displayFd = DisplayDescriptor(window);
  if (displayFd < 0) LogLine("waits: no display descriptor; waiting through SDL instead");
}

void StopEventWait() {
  displayFd = -1;
}

void WaitForActivity(int timeoutMs) {
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
  std::array<pollfd, 1 + kMostNetworkSockets> watched{};
  std::array<int, kMostNetworkSockets> sockets{};
  const int socketCount =
      std::clamp(NetworkWaitDescriptors(sockets.data(), kMostNetworkSockets), 0, kMostNetworkSockets);
  nfds_t count = 0;
  for (int i = 0; i < socketCount; ++i) {
    watched[count++] = pollfd{sockets[static_cast<std::size_t>(i)], POLLIN, 0};
  }
  if (displayFd < 0) {
    WaitWithoutDisplay(watched.data(), count, timeoutMs);
    return;
  }
  watched[count++] = pollfd{displayFd, POLLIN, 0};
  poll(watched.data(), count, timeoutMs);
}

}  // namespace tavolen::platform::sdl
