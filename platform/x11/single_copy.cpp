// One copy of the game per user and display. The lock is a Unix socket bound to a name in the abstract
// namespace, made of the user, the display and the window title: the name exists exactly as long as the
// socket is open, so the kernel frees it when the process dies, SIGKILL included, and no stale file is
// ever left behind.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/os.h"
#include "platform/log.h"

namespace tavolen::platform::x11 {
namespace {

int lockSocket = -1;

// Writes the display's name without its screen number (":1.0" and ":1" are one display).
void DisplayName(char* name, std::size_t size) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) display = std::getenv("WAYLAND_DISPLAY");
  std::snprintf(name, size, "%s", display != nullptr ? display : "");
  char* colon = std::strrchr(name, ':');
  char* dot = colon != nullptr ? std::strchr(colon, '.') : nullptr;
  if (dot != nullptr) *dot = '\0';
}

// Fills address with the lock's abstract name. Result: the address length to bind with.
socklen_t LockAddress(const char* title, sockaddr_un* address) {
  char display[64];
  DisplayName(display, sizeof display);
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  // sun_path[0] stays zero: that puts the name in the abstract namespace.
  const int written =
      std::snprintf(address->sun_path + 1, sizeof address->sun_path - 1, "tavolen-single-copy/%u/%s/%s",
                    static_cast<unsigned>(getuid()), display, title);
  std::size_t length = written < 0 ? 0 : static_cast<std::size_t>(written);
  if (length > sizeof address->sun_path - 2) length = sizeof address->sun_path - 2;
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

}  // namespace
}  // namespace tavolen::platform::x11

namespace tavolen::platform::os {

using x11::lockSocket;

bool TakeSingleCopyLock(const char* title) {
  ReleaseSingleCopyLock();
  const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0) {
    LogLine("single-copy lock: no socket (%s); starting without it", std::strerror(errno));
    return true;
  }
  sockaddr_un address;
  const socklen_t length = x11::LockAddress(title, &address);
  if (bind(socketFd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    lockSocket = socketFd;
    return true;
  }
  const int error = errno;
  close(socketFd);
  if (error == EADDRINUSE) return false;
  LogLine("single-copy lock: bind failed (%s); starting without it", std::strerror(error));
  return true;
}

void ReleaseSingleCopyLock() {
  if (lockSocket >= 0) close(lockSocket);
  lockSocket = -1;
}

}  // namespace tavolen::platform::os
