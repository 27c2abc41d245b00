// The window's messages, and sleeping until something happens: a message for the window, traffic on one
// of the game's sockets, a pad to look at, or a wake from another thread.
#include <windows.h>
#include <winsock2.h>

#include <algorithm>
#include <array>

#include "platform/core/os.h"
#include "platform/core/window_state.h"
#include "platform/tcp.h"
#include "platform/win32/pads.h"

namespace tavolen::platform::win32 {
namespace {

constexpr int kMostNetworkSockets = 32;

WSAEVENT networkEvent = WSA_INVALID_EVENT;

// Ties the network's sockets to one event for the coming wait. Tying a socket again records what already
// holds for it (data waiting, a connection to accept, a close), so the event is set at once then and a
// wait never sleeps on news that has come. Result: true when there are sockets to watch.
bool WatchNetwork() {
  std::array<NetworkSocket, kMostNetworkSockets> sockets{};
  const int count =
      std::clamp(NetworkWaitDescriptors(sockets.data(), kMostNetworkSockets), 0, kMostNetworkSockets);
  if (count == 0) return false;
  if (networkEvent == WSA_INVALID_EVENT) networkEvent = WSACreateEvent();
  if (networkEvent == WSA_INVALID_EVENT) return false;
  WSAResetEvent(networkEvent);
  for (int i = 0; i < count; ++i) {
    WSAEventSelect(static_cast<SOCKET>(sockets[static_cast<std::size_t>(i)]), networkEvent,
                   FD_READ | FD_ACCEPT | FD_CLOSE);
  }
  return true;
}

// Result: the auto-reset event that WakeWaits sets. Made at the first call and kept until the process
// ends, so a late wake from another thread never sets a closed handle.
HANDLE WakeEvent() {
  static const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return event;
}

}  // namespace
}  // namespace tavolen::platform::win32

namespace tavolen::platform::os {

void WaitForActivity(int timeoutMs) {
  using namespace win32;
  if (core::WindowClosed()) return;
  if (NetworkNewsWaiting() != 0) return;  // gathered outside the pump: no socket would wake the wait
  const bool network = WatchNetwork();
  // Pads are polled only while the game can go on: inactive or minimised, it stands still.
  const bool polling = PadsOpen() && core::WindowHasFocus();
  std::array<HANDLE, 2> handles{};
  DWORD count = 0;
  if (WakeEvent() != nullptr) handles[count++] = WakeEvent();
  if (network) handles[count++] = networkEvent;
  const DWORD timeout = static_cast<DWORD>(polling ? std::min(timeoutMs, kPadPollMs) : timeoutMs);
  // MWMO_INPUTAVAILABLE: messages already queued end the wait too, not only those that come during it.
  MsgWaitForMultipleObjectsEx(count, handles.data(), timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void WakeWaits() {
  SetEvent(win32::WakeEvent());
}

void TakeEvents() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      core::CloseGameWindow();
      continue;
    }
    DispatchMessageW(&message);
  }
}

}  // namespace tavolen::platform::os
