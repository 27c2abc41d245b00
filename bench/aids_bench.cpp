// The values behind the player's hint and analysis, through the game's worker (engine/analyst.h) on the
// game's threads: for midgame positions of seeded random games the time from the request to the first
// values, to the 1 s hint's values and the depth they reach; then for positions nearer the end how often
// the 1 s hint's move is exact, and the time until every move's value is exact. Also the first values
// of a request made while another search goes on, and the time the analyst takes to go during a search.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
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

int ReadyCalls() {
  const std::lock_guard<std::mutex> held(readyLock);
  return readyCalls;
}

// Waits until the ready call has come more than `after` times.
void AwaitReadyAfter(int after) {
  std::unique_lock<std::mutex> held(readyLock);
  readyCalled.wait(held, [after] { return readyCalls > after; });
}

// Result: a position with empties empty cells reached by seeded random moves, where the mover has moves.
Position RandomPosition(int empties, engine::Random& random) {
  for (;;) {
    Position position = engine::kStartPosition;
    int passes = 0;
    while (position.EmptyCount() > empties && passes < 2) {
      const Bits moves = engine::LegalMoves(position.mover, position.opponent);
      if (moves == 0) {
        ++passes;
        position = position.Passed();
        continue;
      }
      passes = 0;
      const int cell = engine::RandomCellOf(moves, random);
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
    const int seen = ReadyCalls();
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
    AwaitReadyAfter(seen);
  }
}

// Result: the milliseconds from a request made while a search of another position goes on (analysis,
// with no end) to its first values.
double FirstValuesAfterAnother(engine::Analyst& analyst, const Position& running, const Position& next) {
  const int seen = ReadyCalls();
  analyst.Ask(engine::CellsFromPosition(running, 1), 1, Clock::duration::max());
  AwaitReadyAfter(seen);
  return Time(analyst, next, std::chrono::seconds(1)).first;
}

// Result: the milliseconds from the stop to the end of the valuation of position under way on a thread,
// stopped after its after-th report.
double StopToReturn(engine::MoveValuer& valuer, const Position& position, int after) {
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable reported;
  int reports = 0;
  std::thread valuing([&] {
    valuer.Value(position, stop, Clock::time_point::max(), [&](const engine::MoveValues&) {
      const std::lock_guard<std::mutex> held(lock);
      ++reports;
      reported.notify_all();
    });
  });
  {
    std::unique_lock<std::mutex> held(lock);
    reported.wait(held, [&] { return reports >= after; });
  }
  const Clock::time_point start = Clock::now();
  stop = true;
  valuing.join();
  return Milliseconds(Clock::now() - start).count();
}

// Result: the milliseconds the analyst takes to go while it searches position with no end.
double Going(const Position& position) {
  auto analyst = std::make_unique<engine::Analyst>(CountReady);
  const int seen = ReadyCalls();
  analyst->Ask(engine::CellsFromPosition(position, 1), 1, Clock::duration::max());
  AwaitReadyAfter(seen + 3);
  const Clock::time_point start = Clock::now();
  analyst.reset();
  return Milliseconds(Clock::now() - start).count();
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
  std::vector<double> afterAnother, going, stopping;
  engine::MoveValuer valuer(engine::GameThreads());
  for (int i = 0; i < 8; ++i) {
    // At 34 empty cells in the midgame search; at 18 in the exact solve of the second move (after 6
    // depths of the midgame search and the first move's solve).
    stopping.push_back(i % 2 == 0 ? StopToReturn(valuer, RandomPosition(34, random), 4)
                                  : StopToReturn(valuer, RandomPosition(18, random), 7));
    afterAnother.push_back(
        FirstValuesAfterAnother(analyst, RandomPosition(30, random), RandomPosition(32, random)));
    going.push_back(Going(RandomPosition(i % 2 == 0 ? 34 : 22, random)));
  }
  std::printf("a request while another search goes on: first values %.2f ms median, %.2f ms largest\n",
              Median(afterAnother), Largest(afterAnother));
  PrintFigure("hint: request during another search to first values", "50 ms",
              MetIf(Largest(afterAnother) <= 50), "%.2f ms", Largest(afterAnother));
  std::printf(
      "a valuation stopped during its search (34 and 18 empty cells): returns after %.2f ms median, "
      "%.2f ms largest\n",
      Median(stopping), Largest(stopping));
  PrintFigure("move values: stop to return", "1 ms", MetIf(Largest(stopping) <= 1), "%.2f ms",
              Largest(stopping));
  std::printf("the analyst going during a search, its tables freed: %.2f ms median, %.2f ms largest\n",
              Median(going), Largest(going));
  PrintFigure("analyst: going during a search, tables freed", "-", Met::NotApplicable, "%.2f ms",
              Largest(going));
  for (const int empties : {20, 22, 24}) {
    int exact = 0;
    constexpr int kHints = 8;
    for (int i = 0; i < kHints; ++i) {
      exact += Time(analyst, RandomPosition(empties, random), std::chrono::seconds(1)).values.move[0].exact
                   ? 1
                   : 0;
    }
    std::printf("%d empty cells, 1 s hint: the hint's move exact in %d of %d\n", empties, exact, kHints);
  }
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
