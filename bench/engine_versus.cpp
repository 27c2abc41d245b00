// The engine's expert with a chosen evaluation against another build's tavolen-engine, spoken to through
// the Go Text Protocol: OPENINGS openings of six random moves, each played with both colours, both sides
// at their expert settings. Prints each game and the points of this build's side (a win 1, a draw 1/2).
//   engine_versus PROGRAM [OPENINGS [EVALUATION [FIRST]]]   EVALUATION: learned (default) or handset;
//                                                            FIRST: the first opening's number (1)
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/cli/board_text.h"
#include "engine/layout.h"
#include "engine/random.h"

namespace tavolen::bench {
namespace {

using engine::Bits;
using engine::Position;

// The other program, its standard input and output as pipes.
class GtpProgram {
 public:
  explicit GtpProgram(const char* path) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::exit(1);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      execl(path, path, "--level", "expert", static_cast<char*>(nullptr));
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

// Result: the final disc difference for Black of a game from a six-move opening of seed, this build's
// expert playing Black when oursBlack.
int PlayGame(const char* program, engine::Evaluation evaluation, std::uint64_t seed, bool oursBlack) {
  GtpProgram other(program);
  engine::Player ours(engine::Level::Expert, seed, evaluation);
  const std::atomic<bool> never{false};
  other.Ask("clear_board");
  engine::Random random(seed * 7919);
  Position position = engine::kStartPosition;  // Black to move
  int mover = 1;
  for (int ply = 0, passes = 0; passes < 2; ++ply, mover = 3 - mover) {
    const Bits moves = engine::LegalMoves(position.mover, position.opponent);
    int cell = -1;
    if (moves != 0 && ply < 6) {
      Bits left = moves;
      for (int skip = random.Below(engine::Count(moves)); skip > 0; --skip) left &= left - 1;
      cell = engine::LowestCell(left);
      other.Ask(std::string("play ") + ColourName(mover) + " " + engine::cli::CellName(cell));
    } else if ((mover == 1) == oursBlack) {
      cell = engine::CellFromMove(ours.Choose(engine::CellsFromPosition(position, mover), mover, never));
      other.Ask(std::string("play ") + ColourName(mover) + " " + engine::cli::CellName(cell));
    } else {
      const std::string answer = other.Ask(std::string("genmove ") + ColourName(mover));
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
    std::fprintf(stderr, "usage: engine_versus PROGRAM [OPENINGS [learned|handset [FIRST]]]\n");
    return 2;
  }
  const int openings = argc > 2 ? std::atoi(argv[2]) : 50;
  const bool handSet = argc > 3 && std::string_view(argv[3]) == "handset";
  const int first = argc > 4 ? std::atoi(argv[4]) : 1;
  const auto evaluation =
      handSet ? tavolen::engine::Evaluation::HandSet : tavolen::engine::Evaluation::Learned;
  double points = 0;
  int wins = 0, losses = 0, draws = 0;
  for (int opening = first; opening < first + openings; ++opening) {
    for (const bool oursBlack : {true, false}) {
      const int black =
          tavolen::bench::PlayGame(argv[1], evaluation, static_cast<std::uint64_t>(opening), oursBlack);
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
  return 0;
}
