// One side of the loopback network benchmark: a match loop on the headless platform with real TCP,
// paced to 60 frames a second, whose player moves whenever its colour is to move. It notes every move
// it sends and every move of the peer it applies.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

namespace tavolen::bench {

inline constexpr int kRecentPolls = 8;

struct MoveEvent {
  int index = 0;                // moves of the run so far on this side, from 0; both sides count alike
  int sent = 0;                 // 1: this side's move, sent to the peer; 0: the peer's move, applied here
  std::int64_t frameStart = 0;  // CLOCK_MONOTONIC ns at the start of the frame that made or applied it
  std::int64_t shownAt = 0;     // CLOCK_MONOTONIC ns of that frame's last present
  // Starts of the latest frames that began with the peer's colour to move, so polled the network: for
  // an applied move, its own frame first, then the polling frames before it.
  std::array<std::int64_t, kRecentPolls> pollStarts{};
};

struct PeerOptions {
  int server = 0;  // 1: the server (White); 0: the client (Black)
  int port = 0;
  int frames = 0;            // frames of the match loop to run
  int readyDescriptor = -1;  // the server writes one byte here once it listens
  std::uint32_t seed = 1;
  const char* resultPath = nullptr;
};

// Runs one side and writes its move events to resultPath. Result: 0 when the match ran, 1 otherwise.
int RunPeer(const PeerOptions& options);

// Writes one event as a line of text.
void WriteMoveEvent(std::FILE* file, const MoveEvent& event);

// Reads one line written by WriteMoveEvent. Result: 1 when one was read.
int ReadMoveEvent(std::FILE* file, MoveEvent* event);

}  // namespace tavolen::bench
