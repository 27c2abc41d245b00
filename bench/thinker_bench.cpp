// The engine's worker thread in the real game's window (X11, under Xvfb; run it in a folder that holds
// the pictures). Two figures:
// - from a search's end to the presented frame that shows its move, while the pump sleeps: a stand-in
//   search that takes 300 ms (long enough for the pump to fall asleep), and the game's own frames;
// - from the stop to the end of the worker thread while the level's real player searches (expert, a
//   position of the middle game), as when the window is closed while the computer thinks.
// It also prints the CPU that the game's own thread used while the search ran.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/engine_opponent.h"
#include "app/game.h"
#include "app/game_state.h"
#include "app/match_loop.h"
#include "bench/figures.h"
#include "bench/positions.h"
#include "platform/kit.h"
#include "rules/board.h"

namespace tavolen::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMoves = 15;
constexpr auto kSearchTime = std::chrono::milliseconds(300);
constexpr int kStops = 20;

std::atomic<Clock::rep> searchEnded{0};

// The stand-in search of the opening position for Black: sleeps, notes when it ends, answers (2, 3).
engine::Move SlowOpeningMove(const engine::Cells&, int, const std::atomic<bool>& stop) {
  const auto until = Clock::now() + kSearchTime;
  while (!stop && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  searchEnded = Clock::now().time_since_epoch().count();
  return engine::Move{2, 3};
}

// Result: CPU time of the calling thread, in nanoseconds.
long long ThreadCpu() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

struct Shown {
  std::vector<double> ms;      // search end to the presented frame with its move
  std::vector<double> cpuPct;  // the game thread's CPU while the search ran, % of one core
};

// The computer plays Black from the opening, again and again: one search, then a new game.
int MeasureShown(Shown& shown) {
  modes.ComEnabled = 1;
  modes.ComColor = Black;
  SetEngineStandIn(SlowOpeningMove);
  StartEngineOpponent(engine::Level::Easy);
  for (int move = 0; move < kMoves; ++move) {
    ResetBoard();
    match.TurnCounter = 2;
    match.LastMove = CellPosition{};
    const long long cpuBefore = ThreadCpu();
    const auto started = Clock::now();
    while (match.TurnCounter == 2) {
      if (RunFrame() == 0) return -1;
    }
    const auto presented = Clock::now();
    const double span = std::chrono::duration<double>(presented - started).count();
    shown.ms.push_back(std::chrono::duration<double, std::milli>(
                           presented - Clock::time_point(Clock::duration(searchEnded.load())))
                           .count());
    shown.cpuPct.push_back(static_cast<double>(ThreadCpu() - cpuBefore) / 1e9 / span * 100.0);
  }
  StopEngineOpponent();
  SetEngineStandIn(nullptr);
  return 0;
}

// The level's real player is told to stop 50 ms into its search of a middle-game position.
std::vector<double> MeasureStops() {
  std::vector<double> ms;
  const MidGame middle = MakeMidGame();
  modes.ComColor = ColourOfTurn(middle.turn);
  for (int i = 0; i < kStops; ++i) {
    board = middle.position;
    StartEngineOpponent(engine::Level::Expert);
    AskEngine(modes.ComColor);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ms.push_back(static_cast<double>(StopEngineOpponent()) / 1000.0);
  }
  return ms;
}

}  // namespace
}  // namespace tavolen::bench

int main() {
  using namespace tavolen;
  using namespace tavolen::bench;
  if (StartUp() != 0 || platform::ProcessMessage() != 0) {
    std::printf("thinker_bench: no window (is DISPLAY set?)\n");
    return 1;
  }
  Shown shown;
  if (MeasureShown(shown) != 0) return 1;
  const std::vector<double> stops = MeasureStops();
  platform::ShutdownKit();
  std::printf("search end to the frame that shows its move (ms): median %.2f, max %.2f, of %zu moves\n",
              Median(shown.ms), Largest(shown.ms), shown.ms.size());
  std::printf("the game's thread while a 300 ms search ran: median %.2f%% of a core\n", Median(shown.cpuPct));
  std::printf("stop to the thread's end, expert searching (ms): median %.3f, max %.3f, of %d\n", Median(stops),
              Largest(stops), kStops);
  PrintFigure("engine level: search end to the frame showing its move", "<= 16.7 ms (a frame)",
              MetIf(Largest(shown.ms) <= 16.7), "%.1f ms (max %.1f ms)", Median(shown.ms), Largest(shown.ms));
  PrintFigure("engine level: game thread CPU during a 300 ms search", "-", Met::NotApplicable, "%.2f%% of a core",
              Median(shown.cpuPct));
  PrintFigure("engine level: window closed while it thinks, stop to thread end", "~1 ms",
              MetIf(Largest(stops) <= 2.0), "%.3f ms (max %.3f ms)", Median(stops), Largest(stops));
  return 0;
}
