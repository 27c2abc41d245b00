// The engine's expert with a chosen evaluation against another build's tavolen-engine, spoken to through
// the Go Text Protocol: OPENINGS openings of six moves (random ones, or those of a file), each played
// with both colours, both sides at their expert settings on the same number of threads. Prints each game
// and the points of this build's side (a win 1, a draw 1/2), then the time each side took a move and
// this build's mean, median and slowest, with its mean by the phase of the game.
//   engine_versus PROGRAM [OPENINGS [EVALUATION [FIRST [THREADS [TIMES [OPENINGS_FILE]]]]]]
//     EVALUATION: learned (default) or handset; FIRST: the first opening's number (1); THREADS: each
//     side's threads (1); TIMES: a file that gets a line for each of this build's moves: its seconds
//     and the empty cells of its position (for figures over several runs; "-" for none);
//     OPENINGS_FILE: the openings' moves, opening N on the file's line N (bench/versus_openings.h), in
//     place of random ones
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/versus_openings.h"
#include "engine/cli/board_text.h"
#include "engine/layout.h"

namespace tavolen::bench {
namespace {

using engine::Bits;
using engine::Position;

// The other program, its standard input and output as pipes.
class GtpProgram {
 public:
  GtpProgram(const char* path, int threads) {
    const std::string threadsText = std::to_string(threads);
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::exit(1);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      execl(path, path, "--level", "expert", "--threads", threadsText.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  ~GtpProgram() {
    Ask("quit");
    std::fclose(in_);
    std::fclose(out_);
    waitpid(pid_, nullptr, 0);
  }
  // Result: the answer's text after "= " (ends the bench on a failed command).
  std::string Ask(const std::string& command) {
    std::fprintf(in_, "%s\n", command.c_str());
    std::fflush(in_);
    std::string answer;
    char line[4096];
    while (std::fgets(line, sizeof line, out_) != nullptr) {
      if (line[0] == '\n' && !answer.empty()) break;
      answer += line;
    }
    if (answer.empty() || answer[0] != '=') {
      std::fprintf(stderr, "engine_versus: '%s' answered '%s'\n", command.c_str(), answer.c_str());
      std::exit(1);
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer.size() > 2 ? answer.substr(2) : "";
  }

 private:
  pid_t pid_;
  std::FILE* in_;
  std::FILE* out_;
};

const char* ColourName(int mover) {
  return mover == 1 ? "b" : "w";
}

// The time each side has thought and the moves it has chosen, and each of this build's moves' time.
struct Thinking {
  double seconds[2] = {};  // [0] this build's side, [1] the other program's
  int moves[2] = {};
  std::vector<double> ours;
  double oursByPhase[4] = {};  // by empty cells: over 44, 33 to 44, 25 to 32, 24 and fewer
  int movesByPhase[4] = {};
  std::FILE* times = nullptr;  // where each of this build's moves is written, if anywhere
};

// Result: the phase of a position with this many empty cells, as Thinking counts them.
int PhaseOf(int empties) {
  return empties > 44 ? 0 : empties > 32 ? 1 : empties > 24 ? 2 : 3;
}

// Prints the mean, median and slowest of this build's times a move, and the mean by phase.
void PrintOurTimes(Thinking& thinking) {
  std::vector<double>& times = thinking.ours;
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (const double time : times) sum += time;
  std::printf("ours, %zu moves: mean %.3f s, median %.3f s, slowest %.3f s\n", times.size(),
              sum / static_cast<double>(times.size()), times[times.size() / 2], times.back());
  const char* const names[] = {"over 44 empty cells", "33 to 44", "25 to 32", "24 and fewer"};
  for (int phase = 0; phase < 4; ++phase) {
    if (thinking.movesByPhase[phase] == 0) continue;
    std::printf("  %-20s %5d moves, mean %.3f s\n", names[phase], thinking.movesByPhase[phase],
                thinking.oursByPhase[phase] / thinking.movesByPhase[phase]);
  }
}

// Result: the seconds since start.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Result: the final disc difference for Black of a game from opening number seed's moves, this build's
// expert playing Black when oursBlack; each side's thinking added to *thinking.
int PlayGame(const char* program, engine::Evaluation evaluation, std::uint64_t seed, const Opening& opening,
             bool oursBlack, int threads, Thinking* thinking) {
  GtpProgram other(program, threads);
  engine::Player ours(engine::Level::Expert, seed, evaluation, threads);
  const std::atomic<bool> never{false};
  other.Ask("clear_board");
  Position position = engine::kStartPosition;  // Black to move
  int mover = 1;
  for (std::size_t ply = 0, passes = 0; passes < 2; ++ply, mover = 3 - mover) {
    const Bits moves = engine::LegalMoves(position.mover, position.opponent);
    int cell = -1;
    if (moves != 0 && ply < opening.size()) {
      cell = opening[ply];
      other.Ask(std::string("play ") + ColourName(mover) + " " + engine::cli::CellName(cell));
    } else if ((mover == 1) == oursBlack) {
      const auto start = std::chrono::steady_clock::now();
      cell = engine::CellFromMove(ours.Choose(engine::CellsFromPosition(position, mover), mover, never));
      const double seconds = SecondsSince(start);
      thinking->seconds[0] += seconds;
      ++thinking->moves[0];
      thinking->ours.push_back(seconds);
      if (thinking->times != nullptr)
        std::fprintf(thinking->times, "%.4f %d\n", seconds, position.EmptyCount());
      const int phase = PhaseOf(position.EmptyCount());
      thinking->oursByPhase[phase] += seconds;
      ++thinking->movesByPhase[phase];
      other.Ask(std::string("play ") + ColourName(mover) + " " + engine::cli::CellName(cell));
    } else {
      const auto start = std::chrono::steady_clock::now();
      const std::string answer = other.Ask(std::string("genmove ") + ColourName(mover));
      thinking->seconds[1] += SecondsSince(start);
      ++thinking->moves[1];
      if (!engine::cli::ParseCell(answer, &cell)) cell = -1;
    }
    passes = cell < 0 ? passes + 1 : 0;
    position = cell < 0 ? position.Passed()
                        : position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
  }
  // mover is the side to move in position now.
  const int moverDifference = engine::Count(position.mover) - engine::Count(position.opponent);
  return mover == 1 ? moverDifference : -moverDifference;
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: engine_versus PROGRAM [OPENINGS [learned|handset [FIRST [THREADS [TIMES "
                 "[OPENINGS_FILE]]]]]]\n");
    return 2;
  }
  const int openings = argc > 2 ? std::atoi(argv[2]) : 50;
  const bool handSet = argc > 3 && std::string_view(argv[3]) == "handset";
  const int first = argc > 4 ? std::atoi(argv[4]) : 1;
  const int threads = argc > 5 ? std::atoi(argv[5]) : 1;
  const auto evaluation =
      handSet ? tavolen::engine::Evaluation::HandSet : tavolen::engine::Evaluation::Learned;
  tavolen::bench::Thinking thinking;
  if (argc > 6 && std::string_view(argv[6]) != "-" &&
      (thinking.times = std::fopen(argv[6], "w")) == nullptr) {
    std::fprintf(stderr, "engine_versus: cannot write %s\n", argv[6]);
    return 2;
  }
  std::vector<tavolen::bench::Opening> fileOpenings;
  if (argc > 7 && !tavolen::bench::ReadOpenings(argv[7], &fileOpenings)) {
    std::fprintf(stderr, "engine_versus: %s is no file of openings of six legal moves a line\n", argv[7]);
    return 2;
  }
  if (argc > 7 && (first < 1 || first - 1 + openings > static_cast<int>(fileOpenings.size()))) {
    std::fprintf(stderr, "engine_versus: %s has openings 1 to %zu\n", argv[7], fileOpenings.size());
    return 2;
  }
  double points = 0;
  int wins = 0, losses = 0, draws = 0;
  for (int opening = first; opening < first + openings; ++opening) {
    const auto seed = static_cast<std::uint64_t>(opening);
    const tavolen::bench::Opening moves = fileOpenings.empty()
                                              ? tavolen::bench::RandomOpening(seed)
                                              : fileOpenings[static_cast<std::size_t>(opening - 1)];
    for (const bool oursBlack : {true, false}) {
      const int black =
          tavolen::bench::PlayGame(argv[1], evaluation, seed, moves, oursBlack, threads, &thinking);
      const int ours = oursBlack ? black : -black;
      wins += ours > 0;
      losses += ours < 0;
      draws += ours == 0;
      points += ours > 0 ? 1.0 : ours == 0 ? 0.5 : 0.0;
      std::printf("opening %3d, ours %s: %+3d discs   total %.1f of %d\n", opening,
                  oursBlack ? "black" : "white", ours, points, wins + losses + draws);
      std::fflush(stdout);
    }
  }
  std::printf("%s expert against %s: won %d, lost %d, drawn %d: %.1f points of %d (%.1f%%)\n",
              handSet ? "hand-set" : "learned", argv[1], wins, losses, draws, points, wins + losses + draws,
              100.0 * points / (wins + losses + draws));
  std::printf("time per move on %d thread(s): ours %.3f s, theirs %.3f s\n", threads,
              thinking.seconds[0] / thinking.moves[0], thinking.seconds[1] / thinking.moves[1]);
  tavolen::bench::PrintOurTimes(thinking);
  if (thinking.times != nullptr) std::fclose(thinking.times);
  return 0;
}
