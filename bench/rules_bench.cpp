// Speed of the rules on a typical mid-game position: the legality test of one cell, one move, the hint
// scan that every frame makes over the 64 cells, and the computer's choice. Each figure is the median of
// five repetitions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/positions.h"
#include "rules/board.h"
#include "rules/candidates.h"
#include "rules/computer.h"

namespace tavolen::bench {
namespace {

// IsLegalMove on each Empty cell of the position in turn, legal or not, as the hint scan meets them.
void IsLegalMoveMidGame(benchmark::State& state) {
  const MidGame game = MakeMidGame();
  CellList empty{};
  const int count = ListEmptyCells(empty);
  int next = 0;
  for (auto _ : state) {
    const Cell cell = empty[static_cast<unsigned>(next)];
    next = next + 1 == count ? 0 : next + 1;
    benchmark::DoNotOptimize(IsLegalMove(cell.column, cell.row, game.turn));
  }
}

// ExecuteMove on each legal cell in turn. The position is copied back before every move (64 cells,
// timed with the move) so that every call turns the same discs.
void ExecuteMoveMidGame(benchmark::State& state) {
  const MidGame game = MakeMidGame();
  CellList legal{};
  const int count = ListLegalCells(game.turn, legal);
  int next = 0;
  for (auto _ : state) {
    board = game.position;
    const Cell cell = legal[static_cast<unsigned>(next)];
    next = next + 1 == count ? 0 : next + 1;
    benchmark::DoNotOptimize(ExecuteMove(cell.column, cell.row, game.turn));
    benchmark::ClobberMemory();
  }
}

// One frame's hint scan, as the match loop makes it: IsLegalMove on every Empty cell, columns outer,
// each legal cell appended to the CandidateList.
void HintScanMidGame(benchmark::State& state) {
  const MidGame game = MakeMidGame();
  for (auto _ : state) {
    candidates.count = 0;
    for (int column = 0; column < kBoardSide; ++column) {
      for (int row = 0; row < kBoardSide; ++row) {
        if (board.At(column, row) == Empty && IsLegalMove(column, row, game.turn) != 0) {
          AppendCandidate(column, row);
        }
      }
    }
    benchmark::DoNotOptimize(candidates.count);
  }
}

// The computer's choice from the candidates of the mid-game position (clock read and generator seeded
// for every choice).
void ChooseComputerMoveMidGame(benchmark::State& state) {
  const MidGame game = MakeMidGame();
  ClearCandidates();
  CellList legal{};
  const int count = ListLegalCells(game.turn, legal);
  for (int i = 0; i < count; ++i) {
    const Cell cell = legal[static_cast<unsigned>(i)];
    AppendCandidate(cell.column, cell.row);
  }
  for (auto _ : state) benchmark::DoNotOptimize(ChooseComputerMove());
}

void Register() {
  for (auto* bench : {benchmark::RegisterBenchmark("IsLegalMove", IsLegalMoveMidGame),
                      benchmark::RegisterBenchmark("ExecuteMove", ExecuteMoveMidGame),
                      benchmark::RegisterBenchmark("HintScan", HintScanMidGame),
                      benchmark::RegisterBenchmark("ChooseComputerMove", ChooseComputerMoveMidGame)}) {
    bench->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);
  }
}

struct FigureOf {
  const char* benchmark;
  const char* figure;
  double budgetNanoseconds;  // 0: no budget of its own (it is part of a frame's budget)
};

constexpr FigureOf kFigures[] = {
    {"IsLegalMove", "rules: IsLegalMove, one mid-game cell", 0},
    {"ExecuteMove", "rules: ExecuteMove, one mid-game move", 0},
    {"HintScan", "rules: hint scan of one frame (64 cells)", 1'000'000},
    {"ChooseComputerMove", "rules: ChooseComputerMove", 0},
};

// The console output as usual, then a FIGURE line for the median of each benchmark.
class FigureReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that the FIGURE lines of a log start their lines.
  FigureReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.aggregate_name != "median") continue;
      medians_.emplace_back(run.run_name.function_name, run.GetAdjustedRealTime());
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const FigureOf& figure : kFigures) {
      for (const auto& [name, nanoseconds] : medians_) {
        if (name != figure.benchmark) continue;
        if (figure.budgetNanoseconds == 0) {
          PrintFigure(figure.figure, "- (within the frame's 1 ms)", Met::NotApplicable, "%.1f ns",
                      nanoseconds);
        } else {
          PrintFigure(figure.figure, "< 1 ms (the whole frame)",
                      MetIf(nanoseconds < figure.budgetNanoseconds), "%.1f ns", nanoseconds);
        }
      }
    }
  }

 private:
  std::vector<std::pair<std::string, double>> medians_;
};

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavolen::bench::Register();
  tavolen::bench::FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
