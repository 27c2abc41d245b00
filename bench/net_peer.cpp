#include "bench/net_peer.h"

#include <unistd.h>

#include <cinttypes>
#include <ctime>
#include <vector>

#include "app/game_state.h"
#include "app/match_loop.h"
#include "bench/frame_script.h"
#include "net/network_match.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "rules/board.h"

namespace tavolen::bench {
namespace {

namespace headless = platform::headless;

constexpr std::int64_t kFrameNanoseconds = 1'000'000'000 / 60;
constexpr std::int64_t kClientWaitNanoseconds = 10'000'000'000;
constexpr std::uint32_t kMostEvents = 8192;

// Result: CLOCK_MONOTONIC now, in nanoseconds (one clock for both processes).
std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void SleepUntil(std::int64_t deadline) {
  const timespec until{static_cast<time_t>(deadline / 1'000'000'000),
                       static_cast<long>(deadline % 1'000'000'000)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

// What the hooks note between frames.
struct PeerState {
  std::int64_t deadline = 0;  // the next 1/60 s tick
  std::int64_t lastPresent = 0;
  int discsAtPresent = 0;
  bool matchStarted = false;
  bool readySignalled = false;
  std::int64_t waitStarted = 0;
  bool gaveUp = false;
  std::array<std::int64_t, kRecentPolls> pollStarts{};
  std::vector<MoveEvent> events;
};

PeerState peer;

// Result: the discs on the board.
int Discs() {
  return CountDiscs(Black) + CountDiscs(White);
}

// Each present waits for the next tick, like the window backend's pacer, so frames run in real time.
void AfterPresent(int) {
  peer.lastPresent = Now();
  peer.discsAtPresent = Discs();
  peer.deadline += kFrameNanoseconds;
  const std::int64_t now = Now();
  if (now < peer.deadline) {
    SleepUntil(peer.deadline);
  } else if (now - peer.deadline > kFrameNanoseconds) {
    peer.deadline = now;
  }
}

// While the server waits for the client: say once that it listens, do not spin, and give up after 10 s.
void PumpWhileWaiting(int readyDescriptor) {
  if (peer.matchStarted) return;
  if (!peer.readySignalled) {
    peer.readySignalled = true;
    peer.waitStarted = Now();
    const char ready = 'r';
    if (write(readyDescriptor, &ready, 1) != 1) peer.gaveUp = true;
  }
  if (Now() - peer.waitStarted > kClientWaitNanoseconds) peer.gaveUp = true;
  if (peer.gaveUp) headless::CloseWindow();
  usleep(1000);
}

void NoteMove(int sent, std::int64_t frameStart) {
  MoveEvent event;
  event.index = static_cast<int>(peer.events.size());
  event.sent = sent;
  event.frameStart = frameStart;
  event.shownAt = peer.lastPresent;
  event.pollStarts = peer.pollStarts;
  if (peer.events.size() < kMostEvents) peer.events.push_back(event);
}

void NotePollingFrame(std::int64_t start) {
  auto& starts = peer.pollStarts;
  for (auto later = starts.rbegin(); later + 1 != starts.rend(); ++later) *later = *(later + 1);
  starts[0] = start;
}

// Runs one frame and notes the moves it made: a local move comes first in a frame, a received one last.
// Result: 1 when the loop goes on.
int RunNotedFrame(CellState local, Random& random) {
  const bool localTurn = ColourOfTurn(match.TurnCounter) == local;
  if (localTurn) {
    HoldRandomLegalCell(random);
  } else {
    ReleaseMouse();
  }
  const std::int64_t start = Now();
  if (!localTurn) NotePollingFrame(start);
  const int discsBefore = Discs();
  const int goesOn = RunFrame();
  const int moves = peer.discsAtPresent - discsBefore;
  for (int move = 0; move < moves; ++move) NoteMove(localTurn && move == 0 ? 1 : 0, start);
  return goesOn;
}

// Result: 0 when every noted event was written to the file at path, 1 otherwise.
int WriteEvents(const char* path) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return 1;
  for (const MoveEvent& event : peer.events) WriteMoveEvent(file, event);
  return std::fclose(file) == 0 ? 0 : 1;
}

}  // namespace

int RunPeer(const PeerOptions& options) {
  OpenBoardScreen();
  modes.NetRole = options.server == 1 ? 1 : 2;
  SetMatchPort(options.port);
  QuestionTally tally;
  AnswerQuestionsToPlayOn(&tally);
  peer.events.reserve(kMostEvents);
  if (options.server == 1) {
    headless::GetHooks().pump = [descriptor = options.readyDescriptor] { PumpWhileWaiting(descriptor); };
    WaitForClient();
    if (peer.gaveUp) return 1;
  }
  peer.matchStarted = true;
  headless::GetHooks().afterPresent = AfterPresent;
  peer.deadline = Now();
  const CellState local = options.server == 1 ? White : Black;
  Random random(options.seed);
  if (platform::ProcessMessage() != 0) return 1;
  for (int frame = 0; frame < options.frames; ++frame) {
    if (RunNotedFrame(local, random) == 0) break;
  }
  if (options.server == 0) CloseClientConnection();
  return WriteEvents(options.resultPath);
}

void WriteMoveEvent(std::FILE* file, const MoveEvent& event) {
  std::fprintf(file, "%d %d %" PRId64 " %" PRId64, event.index, event.sent, event.frameStart, event.shownAt);
  for (const std::int64_t start : event.pollStarts) std::fprintf(file, " %" PRId64, start);
  std::fprintf(file, "\n");
}

int ReadMoveEvent(std::FILE* file, MoveEvent* event) {
  if (std::fscanf(file, "%d %d %" SCNd64 " %" SCNd64, &event->index, &event->sent, &event->frameStart,
                  &event->shownAt) != 4) {
    return 0;
  }
  for (std::int64_t& start : event->pollStarts) {
    if (std::fscanf(file, "%" SCNd64, &start) != 1) return 0;
  }
  return 1;
}

}  // namespace tavolen::bench
