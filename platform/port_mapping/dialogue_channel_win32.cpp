#include <windows.h>

#include "platform/port_mapping/dialogue_channel.h"

namespace tavolen::platform {
namespace {

HANDLE HandleOf(ChannelEnd channel) {
  return reinterpret_cast<HANDLE>(channel);
}

}  // namespace

bool SendToGame(ChannelEnd channel, const char* text, std::size_t size) {
  for (std::size_t sent = 0; sent < size;) {
    DWORD put = 0;
    if (WriteFile(HandleOf(channel), text + sent, static_cast<DWORD>(size - sent), &put, nullptr) == 0 ||
        put == 0) {
      return false;
    }
    sent += put;
  }
  return true;
}

bool GameSpoke(ChannelEnd channel, bool wait) {
  if (wait) return true;  // ReceiveFromGame waits
  DWORD waiting = 0;
  // A channel whose other end has gone fails here: its end waits to be read.
  return PeekNamedPipe(HandleOf(channel), nullptr, 0, nullptr, &waiting, nullptr) == 0 || waiting > 0;
}

std::size_t ReceiveFromGame(ChannelEnd channel, char* buffer, std::size_t size) {
  DWORD got = 0;
  if (ReadFile(HandleOf(channel), buffer, static_cast<DWORD>(size), &got, nullptr) == 0) return 0;
  return got;
}

}  // namespace tavolen::platform
