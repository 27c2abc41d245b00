// The values behind the player's hint and analysis, through the game's worker (engine/analyst.h) on the
// game's threads: for midgame positions of seeded random games the time from the request to the first
// values, to the 1 s hint's values and the depth they reach; then for positions nearer the end the time
// until every move's value is exact.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include "bench/figures.h"
#include "engine/analyst.h"
#include "engine/layout.h"
#include "engine/random.h"

namespace tavolen::bench {
namespace {

using engine::Bits;
using engine::Clock;
using engine::Position;
using Milliseconds = std::chrono::duration<double, std::milli>;

std::mutex readyLock;
std::condition_variable readyCalled;
int readyCalls = 0;

void CountReady() {
  {
    const std::lock_guard<std::mutex> held(readyLock);
    ++readyCalls;
  }
  readyCalled.notify_all();
}

// Result: a position with empties empty cells reached by seeded random moves, where the mover has moves.
Position RandomPosition(int empties, engine::Random& random) {
  for (;;) {
    Position position = engine::kStartPosition;
    int passes = 0;
    while (position.EmptyCount() > empties && passes < 2) {
      Bits moves = engine::LegalMoves(position.mover, position.opponent);
      if (moves == 0) {
        ++passes;
        position = position.Passed();
        continue;
      }
      passes = 0;
      for (int skip = random.Below(engine::Count(moves)); skip > 0; --skip) moves &= moves - 1;
      const int cell = engine::LowestCell(moves);
      position = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
    }
    if (position.EmptyCount() == empties && engine::LegalMoves(position.mover, position.opponent) != 0)
      return position;
  }
}

struct Timing {
  double first = 0;  // milliseconds from the request to the first values
  double last = 0;   // milliseconds from the request to the values of the search's end
  engine::MoveValues values;
};

// Result: the timing of one request, the values it ended with.
Timing Time(engine::Analyst& analyst, const Position& position, Clock::duration budget) {
  Timing timing;
  const Clock::time_point start = Clock::now();
  analyst.Ask(engine::CellsFromPosition(position, 1), 1, budget);
  bool first = true;
  for (;;) {
    {
      std::unique_lock<std::mutex> held(readyLock);
      const int seen = readyCalls;
      readyCalled.wait(held, [seen] { return readyCalls > seen; });
    }
    // The worker hands the values over before it calls ready.
    while (analyst.TakeValues(&timing.values) != 0) {
      const double now = Milliseconds(Clock::now() - start).count();
      if (first) timing.first = now;
      first = false;
      if (timing.values.complete) {
        timing.last = now;
        return timing;
      }
    }
  }
}

void Run() {
  engine::Analyst analyst(CountReady);
  engine::Random random(32);
  std::vector<double> firsts, hints, depths;
  for (int i = 0; i < 8; ++i) {
    const Timing timing = Time(analyst, RandomPosition(36 - 2 * (i % 4), random), std::chrono::seconds(1));
    firsts.push_back(timing.first);
    hints.push_back(timing.last);
    depths.push_back(timing.values.move[0].depth);
  }
  std::printf(
      "midgame positions (36 to 30 empty cells), 1 s hint: first values %.2f ms median, %.2f ms "
      "largest; values of the hint after %.0f ms median, %.0f ms largest, %.0f moves deep median\n",
      Median(firsts), Largest(firsts), Median(hints), Largest(hints), Median(depths));
  PrintFigure("hint: request to first values, midgame", "50 ms", MetIf(Largest(firsts) <= 50), "%.2f ms",
              Largest(firsts));
  PrintFigure("hint: request to the 1 s hint's values, midgame", "1100 ms", MetIf(Largest(hints) <= 1100),
              "%.0f ms", Largest(hints));
  for (const int empties : {14, 16, 18, 20, 22}) {
    std::vector<double> exact;
    for (int i = 0; i < 4; ++i)
      exact.push_back(Time(analyst, RandomPosition(empties, random), Clock::duration::max()).last);
    std::printf("%d empty cells: every move exact after %.0f ms median, %.0f ms largest\n", empties,
                Median(exact), Largest(exact));
  }
}

}  // namespace
}  // namespace tavolen::bench

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tavolen::bench::Run();
  return 0;
}
