// The learned evaluation's speed and expert's midgame search: evaluations per second of the learned
// evaluation (and of its patterns read cell by cell, the plain way), then for a few midgame positions of
// seeded random games the time and nodes per second of a search to a fixed depth, and the depth reached
// in a fixed time, each with and without the selective cuts.
//   search_bench [DEPTH [MILLISECONDS]]   DEPTH: the fixed depth (default 11); MILLISECONDS: the time of
//                                          the deepening runs (default 1000)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/hash_table.h"
#include "engine/learned_evaluation.h"
#include "engine/midgame.h"
#include "engine/move_list.h"
#include "engine/patterns.h"
#include "engine/random.h"
#include "engine/weights_format.h"

namespace tavolen::bench {
namespace {

using engine::Bits;
using engine::Position;
using Seconds = std::chrono::duration<double>;

// Result: every position of count random games from the start (seeded), the finished ones left out.
std::vector<Position> PositionsOfGames(int count, std::uint64_t seed) {
  std::vector<Position> positions;
  engine::Random random(seed);
  for (int game = 0; game < count; ++game) {
    Position position = engine::kStartPosition;
    for (int passes = 0; passes < 2;) {
      const Bits moves = engine::LegalMoves(position.mover, position.opponent);
      if (moves == 0) {
        ++passes;
        position = position.Passed();
        continue;
      }
      passes = 0;
      positions.push_back(position);
      const int cell = engine::RandomCellOf(moves, random);
      position = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
    }
  }
  return positions;
}

// The patterns' part of the learned evaluation, every index read cell by cell.
int PlainPatternSum(const Position& position) {
  const int stage = engine::weights::StageOf(64 - position.EmptyCount());
  int score = 0;
  for (const engine::patterns::Instance& instance : engine::patterns::kInstances) {
    score += engine::LearnedWeight(
        stage, engine::patterns::TableStart(instance.family) + engine::patterns::IndexOf(instance, position));
  }
  return score;
}

// Prints the evaluations per second of evaluate over positions, the best of five rounds.
template <typename Evaluate>
void PrintEvaluationSpeed(const char* name, const std::vector<Position>& positions, Evaluate evaluate) {
  double best = 0;
  long sum = 0;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int repeat = 0; repeat < 20; ++repeat) {
      for (const Position& position : positions) sum += evaluate(position);
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
    best = std::max(best, 20.0 * static_cast<double>(positions.size()) / seconds);
  }
  std::printf("%-36s %6.2f million evaluations/s (checksum %ld)\n", name, best / 1e6, sum);
}

struct SearchFigures {
  int depth = 0;
  double seconds = 0;
  std::uint64_t nodes = 0;
};

// Result: expert's midgame search of position deepened one move at a time until depth or until time is
// up (the iteration under way then ends it), on a fresh table.
SearchFigures Deepen(const Position& position, int depth, std::chrono::milliseconds time, bool selective) {
  engine::HashTable table(16);
  const std::atomic<bool> never{false};
  const auto start = engine::Clock::now();
  engine::SearchControl control(never, start + time, UINT64_MAX);
  engine::MidgameSearch search(table, control, engine::EvaluatorOf(engine::Evaluation::Learned), selective);
  engine::MoveList list;
  engine::ListMoves(position, engine::LegalMoves(position.mover, position.opponent), &list);
  SearchFigures figures;
  for (int d = 1; d <= depth; ++d) {
    search.SearchRoot(&list, d, -engine::kInfinity, engine::kInfinity);
    if (control.Aborted()) break;
    figures.depth = d;
  }
  figures.seconds = Seconds(engine::Clock::now() - start).count();
  figures.nodes = control.Nodes();
  return figures;
}

void PrintSearches(const std::vector<Position>& positions, int depth, std::chrono::milliseconds time) {
  for (const bool selective : {false, true}) {
    double seconds = 0, reached = 0;
    std::uint64_t nodes = 0;
    for (const Position& position : positions) {
      const SearchFigures fixed = Deepen(position, depth, std::chrono::hours(1), selective);
      const SearchFigures timed = Deepen(position, 60, time, selective);
      std::printf("  %s, %2d empties: depth %d in %6.2f s, %5.2f M nodes/s; in %lld ms depth %d\n",
                  selective ? "selective" : "full     ", position.EmptyCount(), depth, fixed.seconds,
                  static_cast<double>(fixed.nodes) / fixed.seconds / 1e6,
                  static_cast<long long>(time.count()), timed.depth);
      seconds += fixed.seconds;
      nodes += fixed.nodes;
      reached += timed.depth;
    }
    std::printf("%s: depth %d in %.2f s in all, %.2f M nodes/s; mean depth in %lld ms: %.2f\n",
                selective ? "selective" : "full     ", depth, seconds,
                static_cast<double>(nodes) / seconds / 1e6, static_cast<long long>(time.count()),
                reached / static_cast<double>(positions.size()));
  }
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  using namespace tavolen;
  const int depth = argc > 1 ? std::atoi(argv[1]) : 11;
  const std::chrono::milliseconds time(argc > 2 ? std::atoi(argv[2]) : 1000);
  const std::vector<engine::Position> positions = bench::PositionsOfGames(200, 1);
  bench::PrintEvaluationSpeed("learned evaluation", positions, &engine::EvaluateLearned);
  if (engine::HasFastEvaluation())
    bench::PrintEvaluationSpeed("the same by pext, popcnt and AVX2", positions, &engine::EvaluateLearnedFast);
  bench::PrintEvaluationSpeed("its patterns read cell by cell", positions, &bench::PlainPatternSum);
  std::vector<engine::Position> midgame;
  for (const engine::Position& position : bench::PositionsOfGames(6, 2)) {
    if (position.EmptyCount() == 36 || position.EmptyCount() == 28) midgame.push_back(position);
  }
  bench::PrintSearches(midgame, depth, time);
  return 0;
}
