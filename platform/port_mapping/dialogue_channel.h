// The router dialogue's process's end of its channel to the game, in the few calls the dialogue needs:
// on Linux a connected socket (descriptor 3), on Windows an inherited pipe handle.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavolen::platform {

// A descriptor on Linux, a handle on Windows; kNoChannel is neither.
using ChannelEnd = std::intptr_t;
inline constexpr ChannelEnd kNoChannel = -1;

// Sends all of text to the game. Result: false when the game is gone.
bool SendToGame(ChannelEnd channel, const char* text, std::size_t size);

// Result: true when the game's bytes, or the channel's end, wait to be read; with wait, waits for them.
bool GameSpoke(ChannelEnd channel, bool wait);

// Reads at most size bytes the game sent, waiting for them. Result: the bytes read, 0 once the channel has
// ended.
std::size_t ReceiveFromGame(ChannelEnd channel, char* buffer, std::size_t size);

}  // namespace tavolen::platform
