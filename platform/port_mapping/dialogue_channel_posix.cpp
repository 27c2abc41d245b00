/*
 * Carries bytes between the dialogue's process and the game over a connected socket.
 */
#include <poll.h>
#include <sys/socket.h>

#include "platform/port_mapping/dialogue_channel.h"

namespace tavolen::platform {

bool SendToGame(ChannelEnd channel, const char* text, std::size_t size) {
  for (std::size_t sent = 0; sent < size;) {
    // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer
    // an error here rather than a SIGPIPE.
    const ssize_t put = send(static_cast<int>(channel), text + sent, size - sent, MSG_NOSIGNAL);
    if (put <= 0) return false;
    sent += static_cast<std::size_t>(put);
  }
  return true;
}

bool GameSpoke(ChannelEnd channel, bool wait) {
  pollfd entry{static_cast<int>(channel), POLLIN, 0};
  int ready = 0;
  // A poll interrupted by a signal returns -1 and is tried again.
  while ((ready = poll(&entry, 1, wait ? -1 : 0)) < 0 || (wait && ready == 0)) {
  }
  return ready > 0;
}

std::size_t ReceiveFromGame(ChannelEnd channel, char* buffer, std::size_t size) {
  const ssize_t got = recv(static_cast<int>(channel), buffer, size, 0);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

}  // namespace tavolen::platform
