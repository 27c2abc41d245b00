// Makes the balanced openings of bench/data/balanced-openings.txt: the openings of six random moves that
// engine_versus plays (seeds 1, 2, ...), each valued by expert's selective midgame search with the
// learned evaluation, deepened to kDepth on a fresh table, and kept when Black's value is within
// kBalance discs either way and no opening kept before it reaches the same position or a mirror image
// of it. From an opening that one colour wins by many discs both programs of a match win with that
// colour, so such openings only dilute a match's points toward a half. Prints the file's lines: the six
// moves, the value for Black in discs and the seed.
//   make_openings [COUNT [THREADS]]   openings to keep (default 50), threads to value them on (1)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "bench/versus_openings.h"
#include "engine/evaluation.h"
#include "engine/hash_table.h"
#include "engine/midgame.h"
#include "engine/move_list.h"
#include "engine/symmetry.h"

namespace tavolen::bench {
namespace {

using engine::Position;

constexpr int kDepth = 24;
constexpr int kBalance = 3;  // discs
constexpr int kBlock = 32;   // seeds valued at a time

// Result: Black's value in hundredths of a disc of the position after opening (Black to move).
int ValueOf(const Opening& opening) {
  const Position position = PositionAfter(opening);
  engine::HashTable table(16);
  const std::atomic<bool> never{false};
  engine::SearchControl control(never, engine::Clock::time_point::max(), UINT64_MAX);
  engine::MidgameSearch search(table, control, engine::EvaluatorOf(engine::Evaluation::Learned), true);
  engine::MoveList list;
  engine::ListMoves(position, engine::LegalMoves(position.mover, position.opponent), &list);
  int value = 0;
  for (int depth = 1; depth <= kDepth; ++depth)
    value = search.SearchRoot(&list, depth, -engine::kInfinity, engine::kInfinity);
  return value;
}

// Result: the values of the openings of seeds first to first + kBlock - 1, valued on threads threads.
std::vector<int> ValuesOfBlock(std::uint64_t first, int threads) {
  std::vector<int> values(kBlock);
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int i = next++; i < kBlock; i = next++)
      values[static_cast<std::size_t>(i)] = ValueOf(RandomOpening(first + static_cast<std::uint64_t>(i)));
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  return values;
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  using namespace tavolen;
  const int count = argc > 1 ? std::atoi(argv[1]) : 50;
  const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  std::printf(
      "%% Openings of six moves for engine_versus, each roughly even: made by bench/make_openings "
      "(expert's\n%% selective search to depth %d valued each; kept within %d discs), the six moves, "
      "Black's value\n%% in discs and the seed of engine_versus's random openings it came from.\n",
      bench::kDepth, bench::kBalance);
  std::set<std::pair<engine::Bits, engine::Bits>> seen;
  int kept = 0;
  for (std::uint64_t first = 1; kept < count; first += bench::kBlock) {
    const std::vector<int> values = bench::ValuesOfBlock(first, threads);
    for (int i = 0; i < bench::kBlock && kept < count; ++i) {
      const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
      const bench::Opening opening = bench::RandomOpening(seed);
      const engine::Position canonical = engine::CanonicalPosition(bench::PositionAfter(opening));
      const int value = values[static_cast<std::size_t>(i)];
      if (std::abs(value) > bench::kBalance * 100 ||
          !seen.insert({canonical.mover, canonical.opponent}).second)
        continue;
      std::printf("%s  %+.2f  %llu\n", bench::OpeningText(opening).c_str(), value / 100.0,
                  static_cast<unsigned long long>(seed));
      std::fflush(stdout);
      ++kept;
    }
  }
  return 0;
}
