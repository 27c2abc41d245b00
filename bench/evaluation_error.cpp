// How far depth-limited searches are from the exact scores, for each evaluation: positions with 20 to 24
// empty cells from a self-play data file (training/selfplay, a seed of its own) are solved exactly, then
// searched to DEPTH with the hand-set evaluation, the built-in learned one and the weights of each FILE
// given. Prints each evaluation's mean absolute error in discs, how often it names the wrong winner, and
// the searches' nodes per second. The exact scores are kept in POSITIONS.exact, read from there by the
// next run; the solves run one position a thread on every core the process may use (taskset limits it).
//   evaluation_error POSITIONS DEPTH [COUNT [FILE...]]   COUNT: positions used (default 60)
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/endgame.h"
#include "engine/learned_evaluation.h"
#include "engine/midgame.h"
#include "engine/weights_format.h"
#include "training/trainer.h"
#include "training/training_data.h"

namespace tavolen::bench {
namespace {

using engine::Position;

// The weights of a file given on the command line, for the evaluator below.
std::vector<unsigned char> fileWeights;

int EvaluateWithFile(const Position& position) {
  return engine::EvaluateWith(position, fileWeights.data() + engine::weights::kHeaderBytes);
}

// Result: the disc difference that a midgame search's score stands for.
double DiscsOf(int score) {
  if (score >= engine::kWinMargin) return (score - engine::kWinMargin) / 100.0;
  if (score <= -engine::kWinMargin) return (score + engine::kWinMargin) / 100.0;
  return score / 100.0;
}

// Prints the mean absolute error and wrong winners of searches to depth with evaluate.
void Measure(const char* name, engine::Evaluator evaluate, const std::vector<Position>& positions,
             const std::vector<int>& exact, int depth) {
  const std::atomic<bool> never{false};
  engine::HashTable table(16);
  double error = 0;
  int wrongWinner = 0;
  double nodes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    engine::SearchControl control(never, engine::Clock::time_point::max(), UINT64_MAX);
    engine::MidgameSearch search(table, control, evaluate);
    table.NextSearch();
    const double found = DiscsOf(search.Search(positions[i], depth, -engine::kInfinity, engine::kInfinity));
    nodes += static_cast<double>(control.Nodes());
    error += found > exact[i] ? found - exact[i] : exact[i] - found;
    wrongWinner += (found > 0 && exact[i] < 0) || (found < 0 && exact[i] > 0);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-30s depth %d: mean absolute error %5.2f discs, wrong winner %d of %zu, %.2f M nodes/s\n",
              name, depth, error / static_cast<double>(positions.size()), wrongWinner, positions.size(),
              nodes / seconds / 1e6);
}

// Result: how many cores this process may run on.
int UsableCores() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// Solves each of positions exactly, one position a thread at a time on every usable core.
std::vector<training::LabelledPosition> Solved(const std::vector<Position>& positions) {
  std::vector<training::LabelledPosition> solved(positions.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    const std::atomic<bool> never{false};
    engine::HashTable table(16), ordering(8);
    for (std::size_t i = next++; i < positions.size(); i = next++) {
      engine::SearchControl control(never, engine::Clock::time_point::max(), UINT64_MAX);
      engine::EndgameSolver solver(table, ordering, control);
      solved[i] = training::LabelledPosition{positions[i], solver.SolveRoot(positions[i], false, -1).score};
    }
  };
  const int threads = UsableCores();
  training::InParallel(threads, static_cast<std::size_t>(threads), [&](std::size_t, std::size_t) { work(); });
  return solved;
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  using namespace tavolen;
  if (argc < 3) {
    std::fprintf(stderr, "usage: evaluation_error POSITIONS DEPTH [COUNT [FILE...]]\n");
    return 2;
  }
  std::vector<training::LabelledPosition> data;
  if (!training::ReadPositions(argv[1], &data)) return 1;
  const int depth = std::atoi(argv[2]);
  const std::size_t count = argc > 3 ? static_cast<std::size_t>(std::atoi(argv[3])) : 60;
  const std::string exactPath = std::string(argv[1]) + ".exact";
  std::vector<training::LabelledPosition> solved;
  if (!training::ReadPositions(exactPath, &solved) || solved.size() != count) {
    std::vector<engine::Position> chosen;
    for (const training::LabelledPosition& labelled : data) {
      const int empties = labelled.position.EmptyCount();
      if (empties >= 20 && empties <= 24 && chosen.size() < count) chosen.push_back(labelled.position);
    }
    solved = bench::Solved(chosen);
    std::remove(exactPath.c_str());
    training::WritePositions(exactPath, solved);
  }
  std::vector<engine::Position> positions;
  std::vector<int> exact;
  for (const training::LabelledPosition& labelled : solved) {
    positions.push_back(labelled.position);
    exact.push_back(labelled.score);
  }
  std::printf("%zu positions of 20 to 24 empty cells, solved exactly\n", positions.size());
  bench::Measure("hand-set", &engine::Evaluate, positions, exact, depth);
  bench::Measure("learned (built in)", &engine::EvaluateLearned, positions, exact, depth);
  for (int i = 4; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    bench::fileWeights.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (engine::weights::CheckFile(bench::fileWeights.data(), bench::fileWeights.size()) !=
        engine::weights::FileCheck::Good) {
      std::fprintf(stderr, "evaluation_error: %s is no weights file of this format\n", argv[i]);
      return 1;
    }
    bench::Measure(argv[i], &bench::EvaluateWithFile, positions, exact, depth);
  }
  return 0;
}
