// The engine's figures: perft nodes per second of the move generator (inline, and with the processor's
// own kernels and the plain ones); exact solves of the endgame set (bench/data/endgames.txt, 20 to 24
// empty cells, each with its known result) on one thread and on every core; and the time per move and
// nodes per second of each level over whole games against itself.
//   engine_bench [GAMES [levels]]   GAMES: games per level (default 1); levels: the levels' games alone
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/engine_match.h"
#include "bench/figures.h"
#include "engine/cli/board_text.h"
#include "engine/cli/position_line.h"
#include "engine/cpu_paths.h"
#include "engine/perft.h"
#include "engine/solver_team.h"

#ifndef TAVOLEN_ENDGAMES
#define TAVOLEN_ENDGAMES "bench/data/endgames.txt"
#endif

namespace tavolen::bench {
namespace {

using Seconds = std::chrono::duration<double>;

// Result: the machine's load averages over 1, 5 and 15 minutes as /proc/loadavg gives them ("?" where
// there is none): the machine is shared, and the figures mean little without it.
std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(file >> one >> five >> fifteen)) return "?";
  return one + " " + five + " " + fifteen;
}

// Result: the median move sequences a second of five runs of perft 9 from the start by perft.
template <typename PerftOf>
double PerftRate(PerftOf perft, std::uint64_t* nodes) {
  std::vector<double> rates;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    *nodes = perft();
    rates.push_back(static_cast<double>(*nodes) / Seconds(std::chrono::steady_clock::now() - start).count());
  }
  return Median(rates);
}

// Perft to depth 9 from the start: the median nodes per second, with the inline move generator and with
// the kernels called as this processor's own and as the plain ones.
void BenchPerft() {
  std::uint64_t nodes = 0;
  const double rate = PerftRate([] { return engine::Perft(engine::kStartPosition, 9); }, &nodes);
  std::printf("perft 9 from the start: %llu move sequences, %.1f million a second (median of 5)\n",
              static_cast<unsigned long long>(nodes), rate / 1e6);
  PrintFigure("engine: perft nodes per second (move generator)", "-", Met::NotApplicable, "%.1f M/s",
              rate / 1e6);
  for (const engine::CpuPaths* paths : {&engine::PlainPaths(), &engine::ChosenPaths()}) {
    const double called =
        PerftRate([paths] { return engine::PerftWith(engine::kStartPosition, 9, *paths); }, &nodes);
    std::printf("perft 9 with the %s kernels called: %.1f million a second\n", paths->name, called / 1e6);
    PrintFigure((std::string("engine: perft nodes per second, ") + paths->name + " kernels").c_str(), "-",
                Met::NotApplicable, "%.1f M/s", called / 1e6);
  }
}

// One position of the endgame set with its known result.
struct Endgame {
  std::string name;
  engine::Position position;
  int score;
  std::string moves;  // the best moves, any of which is right
};

// Result: the positions of the set file: a --solve line whose rest names the position, its score and
// the best moves, as "name score move[,move...]".
std::vector<Endgame> ReadEndgames(const char* path) {
  std::vector<Endgame> endgames;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const engine::cli::PositionLine parsed = engine::cli::ParsePositionLine(line);
    if (parsed.kind != engine::cli::LineKind::Position) continue;
    Endgame endgame;
    std::istringstream rest(line.substr(66));
    rest >> endgame.name >> endgame.score >> endgame.moves;
    endgame.position = parsed.position;
    endgames.push_back(endgame);
  }
  return endgames;
}

// Solves every position of the set from a fresh table on `threads` threads, the way tavolen-engine
// --solve does.
void BenchEndgames(int threads) {
  const std::vector<Endgame> endgames = ReadEndgames(TAVOLEN_ENDGAMES);
  std::vector<double> times;
  int right = 0;
  std::printf("\n%d thread(s), the solver built for %s, load average %s\n%-10s %7s %6s %6s %6s %12s %8s\n",
              threads, engine::SolverPathName(), LoadAverage().c_str(), "position", "empties", "known",
              "found", "move", "nodes", "seconds");
  for (const Endgame& endgame : endgames) {
    engine::HashTable table(16);
    engine::HashTable orderingTable(8);
    const std::atomic<bool> never{false};
    engine::SolverTeam team(table, orderingTable, never, engine::Clock::time_point::max(), threads,
                            engine::EvaluatorOf(engine::Evaluation::Learned));
    const auto start = std::chrono::steady_clock::now();
    const engine::Solution solution = team.SolveRoot(endgame.position, false, -1);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
    const std::string move = engine::cli::CellName(solution.move);
    const bool moveRight = ("," + endgame.moves + ",").find("," + move + ",") != std::string::npos;
    const bool isRight = solution.score == endgame.score && moveRight;
    right += isRight;
    times.push_back(seconds);
    std::printf("%-10s %7d %+6d %+6d %6s %12llu %8.3f%s\n", endgame.name.c_str(),
                endgame.position.EmptyCount(), endgame.score, solution.score, move.c_str(),
                static_cast<unsigned long long>(team.Nodes()), seconds, isRight ? "" : "  WRONG");
  }
  double total = 0;
  for (const double t : times) total += t;
  const int count = static_cast<int>(endgames.size());
  const std::string prefix = "engine: endgame set on " + std::to_string(threads) + " thread(s)";
  PrintFigure((prefix + ", solved exactly right").c_str(), "all", MetIf(right == count && count > 0),
              "%d of %d", right, count);
  PrintFigure((prefix + ", slowest solve").c_str(), "< 1 s", MetIf(Largest(times) < 1.0), "%.2f s",
              Largest(times));
  PrintFigure((prefix + ", all together").c_str(), "-", Met::NotApplicable, "%.1f s", total);
  PrintFigure((prefix + ", mean solve").c_str(), "< 1 s", MetIf(count > 0 && total / count < 1.0), "%.2f s",
              count > 0 ? total / count : 0.0);
}

// Plays games of a level against itself from varied openings: its time per move and nodes per second.
void BenchLevel(engine::Level level, int games) {
  std::vector<double> times;
  double seconds = 0;
  double nodes = 0;
  MoveRecord slowest{0, 0, 0, 0};
  for (int game = 0; game < games; ++game) {
    int mover = 0;
    const engine::Cells opening = RandomOpening(4, static_cast<std::uint64_t>(game + 1), &mover);
    const GameRecord record = PlayGame(LevelSide(level, 1), LevelSide(level, 2), opening, mover);
    for (const MoveRecord& move : record.moves) {
      times.push_back(move.seconds);
      seconds += move.seconds;
      nodes += static_cast<double>(move.nodes);
      if (move.seconds > slowest.seconds) slowest = move;
    }
  }
  const double mean = seconds / static_cast<double>(times.size());
  const char* name = engine::NameOfLevel(level);
  std::printf(
      "%-7s %5zu moves  mean %8.1f ms  median %8.1f ms  slowest %8.1f ms (%d empty cells)  %6.2f M nodes/s\n",
      name, times.size(), mean * 1e3, Median(times) * 1e3, Largest(times) * 1e3, slowest.empties,
      nodes / seconds / 1e6);
  const bool expert = level == engine::Level::Expert;
  const std::string prefix = std::string("engine: ") + name;
  PrintFigure((prefix + ", mean time per move").c_str(), expert ? "< 1 s" : "-",
              expert ? MetIf(mean < 1.0) : Met::NotApplicable, "%.1f ms", mean * 1e3);
  PrintFigure((prefix + ", slowest move").c_str(), "< 5 s", MetIf(Largest(times) < 5.0), "%.1f ms",
              Largest(times) * 1e3);
  PrintFigure((prefix + ", nodes per second").c_str(), "-", Met::NotApplicable, "%.2f M/s",
              nodes / seconds / 1e6);
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 1;
  const int threads = tavolen::engine::HardwareThreads();
  if (argc <= 2 || std::string(argv[2]) != "levels") {
    tavolen::bench::BenchPerft();
    tavolen::bench::BenchEndgames(1);
    if (threads > 1) tavolen::bench::BenchEndgames(threads);
  }
  std::printf("\nlevels, each against itself over %d games from openings of 4 random moves:\n", games);
  for (const auto level : {tavolen::engine::Level::Easy, tavolen::engine::Level::Medium,
                           tavolen::engine::Level::Hard, tavolen::engine::Level::Expert}) {
    tavolen::bench::BenchLevel(level, games);
  }
  return 0;
}
