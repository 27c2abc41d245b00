// One frame of the match loop on the headless platform: the game's logic and its draw submission (the
// headless present records the draw calls and does not wait). Many whole games are played: each frame
// the mouse holds a random legal cell of the side to move, now and then nothing moves, passes are
// answered OK and the play-again box Yes. Measured per frame: the time and the heap allocations. With the
// analysis on (A pressed in the first frame) the players think: a move in 1 frame of 30, and the analysis
// of every position runs on its worker meanwhile.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "app/aid_keys.h"
#include "app/engine_opponent.h"
#include "app/game_state.h"
#include "app/match_loop.h"
#include "app/player_aids.h"
#include "bench/allocation_counter.h"
#include "bench/figures.h"
#include "bench/frame_script.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace tavolen::bench {
namespace {

struct Scenario {
  const char* name;
  int computerPlaysWhite;  // 0: two people at the mouse; 1: the mouse plays Black against the computer
  int frames;
  std::uint32_t seed;
  bool engine = false;    // the computer plays at the engine's level easy, on its worker thread
  bool analysis = false;  // A pressed in the first frame; a move in 1 frame of 30
};

struct FrameRun {
  std::vector<double> microseconds;
  std::uint64_t pumpAllocations = 0;   // the message pump before the first frame
  std::uint64_t firstAllocations = 0;  // the first frame
  std::uint64_t mostLaterAllocations = 0;
  int mostLaterFrame = -1;                  // the first later frame with that many (counted from 1)
  std::uint64_t mostLaterOnGameThread = 0;  // the same, counting the game's own thread only
  int framesRun = 0;
  QuestionTally tally;
};

// Result: CLOCK_MONOTONIC now, in nanoseconds.
std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Sets the mouse for the next frame: against the computer the mouse only plays Black.
void ScriptFrame(const Scenario& scenario, Random& random, int frame) {
  if (scenario.analysis) {
    platform::headless::Input().keys[keys::kA] = frame == 1 ? 1 : 0;
    if (random.Below(30) != 0) {
      HoldBesideBoard(random);
      return;
    }
    HoldRandomLegalCell(random);
    return;
  }
  if (scenario.computerPlaysWhite == 1 && ColourOfTurn(match.TurnCounter) == White) {
    ReleaseMouse();
    return;
  }
  ScriptBusyFrame(random);
}

void NoteAllocations(FrameRun& run, int frame, std::uint64_t count) {
  if (frame == 1) {
    run.firstAllocations = count;
  } else if (count > run.mostLaterAllocations) {
    run.mostLaterAllocations = count;
    run.mostLaterFrame = frame;
  }
}

// Result: 1 when the frame ran and the loop goes on.
int TimeOneFrame(FrameRun& run, int frame) {
  ArmAllocationTrace(frame > 1);
  const std::uint64_t allocationsBefore = AllocationCount();
  const std::uint64_t ownBefore = AllocationCountOnThisThread();
  const std::int64_t start = Now();
  const int goesOn = RunFrame();
  const std::int64_t end = Now();
  const std::uint64_t allocations = AllocationCount() - allocationsBefore;
  const std::uint64_t own = AllocationCountOnThisThread() - ownBefore;
  if (frame > 1 && own > run.mostLaterOnGameThread) run.mostLaterOnGameThread = own;
  ArmAllocationTrace(false);
  run.microseconds[static_cast<unsigned>(frame - 1)] = static_cast<double>(end - start) / 1000.0;
  NoteAllocations(run, frame, allocations);
  return goesOn;
}

void Play(const Scenario& scenario, FrameRun& run) {
  ForgetAllocationTrace();
  OpenBoardScreen();
  modes.ComEnabled = scenario.computerPlaysWhite;
  modes.ComColor = White;
  if (scenario.engine) StartEngineOpponent(engine::Level::Easy);  // its player's memory, before the frames
  AnswerQuestionsToPlayOn(&run.tally);
  run.microseconds.assign(static_cast<unsigned>(scenario.frames), 0.0);
  Random random(scenario.seed);
  const std::uint64_t beforePump = AllocationCount();
  const int closed = platform::ProcessMessage();  // the pump that precedes the loop's first frame
  run.pumpAllocations = AllocationCount() - beforePump;
  if (closed != 0) return;
  for (int frame = 1; frame <= scenario.frames; ++frame) {
    ScriptFrame(scenario, random, frame);
    run.framesRun = frame;
    if (TimeOneFrame(run, frame) == 0) break;
  }
  run.microseconds.resize(static_cast<unsigned>(run.framesRun));
  StopEngineOpponent();
  ResetAids();
}

void Report(const Scenario& scenario, const FrameRun& run) {
  const double median = Median(run.microseconds);
  std::printf(
      "%s: %d frames, %d games finished, %d passes; median %.2f us, 99th percentile %.2f us, max %.2f us\n",
      scenario.name, run.framesRun, run.tally.playAgain, run.tally.pass, median,
      Quantile(run.microseconds, 0.99), Largest(run.microseconds));
  std::printf(
      "%s: allocations: %llu in the pump before the first frame, %llu in the first frame, "
      "at most %llu in a later frame\n",
      scenario.name, static_cast<unsigned long long>(run.pumpAllocations),
      static_cast<unsigned long long>(run.firstAllocations),
      static_cast<unsigned long long>(run.mostLaterAllocations));
  char name[128];
  std::snprintf(name, sizeof name, "frame (%s): median time", scenario.name);
  PrintFigure(name, "< 1 ms", MetIf(median < 1000.0), "%.1f us", median);
  std::snprintf(name, sizeof name, "frame (%s): max time", scenario.name);
  PrintFigure(name, "-", Met::NotApplicable, "%.1f us (99%%: %.1f us)", Largest(run.microseconds),
              Quantile(run.microseconds, 0.99));
  std::snprintf(name, sizeof name, "frame (%s): allocations, first frame", scenario.name);
  PrintFigure(name, "- (allowed)", Met::NotApplicable, "%llu",
              static_cast<unsigned long long>(run.firstAllocations));
  std::snprintf(name, sizeof name, "frame (%s): allocations, any later frame", scenario.name);
  PrintFigure(name, "0", MetIf(run.mostLaterAllocations == 0), "%llu (of %d frames)",
              static_cast<unsigned long long>(run.mostLaterAllocations), run.framesRun);
  std::snprintf(name, sizeof name, "frame (%s): allocations on the game's thread, any later frame",
                scenario.name);
  PrintFigure(name, "0", MetIf(run.mostLaterOnGameThread == 0), "%llu (of %d frames)",
              static_cast<unsigned long long>(run.mostLaterOnGameThread), run.framesRun);
}

void ReportFirstLaterAllocation(const FrameRun& run) {
  if (run.mostLaterAllocations == 0) return;
  std::printf("frame %d allocated %llu times; the first allocation in a frame after the first came from:\n",
              run.mostLaterFrame, static_cast<unsigned long long>(run.mostLaterAllocations));
  PrintAllocationTrace();
}

// From the frame in which H is pressed to the frame that shows the hint, in positions of games between two
// random players (every sixth move), the frames paced at about a millisecond as the game's wait for the
// display would let the helper run. Prints the median and the longest, and how many hints were exact.
void TimeHints() {
  constexpr int kHints = 12;
  OpenBoardScreen();
  QuestionTally tally;
  AnswerQuestionsToPlayOn(&tally);
  Random random(23);
  std::vector<double> milliseconds;
  int exact = 0;
  if (platform::ProcessMessage() != 0) return;
  while (static_cast<int>(milliseconds.size()) < kHints) {
    for (int move = 0; move < 6; ++move) {
      HoldRandomLegalCell(random);
      RunFrame();
    }
    ReleaseMouse();
    platform::headless::Input().keys[keys::kH] = 1;
    const std::int64_t start = Now();
    RunFrame();
    platform::headless::Input().keys[keys::kH] = 0;
    while (!AidsShown().hintShown && Now() - start < 5'000'000'000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      RunFrame();
    }
    if (!AidsShown().hintShown) continue;  // the side to move had to pass
    milliseconds.push_back(static_cast<double>(Now() - start) / 1e6);
    exact += AidsShown().hintExact ? 1 : 0;
  }
  ResetAids();
  std::printf(
      "hint: %d positions, %d of them exact; from H to the frame that shows it: median %.1f ms, longest %.1f "
      "ms\n",
      kHints, exact, Median(milliseconds), Largest(milliseconds));
  PrintFigure("hint: from H to the frame that shows it, longest", "about 1 s", Met::NotApplicable, "%.0f ms",
              Largest(milliseconds));
}

// Result: 1 when the replaced operator new counts an allocation that the optimiser cannot remove.
int CounterSeesAllocations() {
  static int* volatile kept = nullptr;
  const std::uint64_t before = AllocationCount();
  kept = new int(1);
  delete kept;
  return AllocationCount() == before + 1 ? 1 : 0;
}

}  // namespace
}  // namespace tavolen::bench

int main() {
  using namespace tavolen::bench;
  if (CounterSeesAllocations() == 0) {
    std::printf("frame_bench: the allocation counter does not see operator new; no figures\n");
    return 1;
  }
  const Scenario scenarios[] = {
      {"two players", 0, 60'000, 7},
      {"against the computer", 1, 30'000, 11},
      {"against the engine, level easy", 1, 30'000, 13, true},
      {"two players, analysis on", 0, 30'000, 17, false, true},
  };
  for (const Scenario& scenario : scenarios) {
    FrameRun run;
    Play(scenario, run);
    Report(scenario, run);
    ReportFirstLaterAllocation(run);
  }
  TimeHints();
  return 0;
}
