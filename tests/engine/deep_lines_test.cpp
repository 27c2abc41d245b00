// Our own deep endgame positions (bench/data/deep-endgames.txt) take far too long to solve in a test, so
// each is played forward along a best line to about 21 empty cells. There one thread and several must
// find the file's score, negated once for every move of the line, and a move of that score.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/cli/board_text.h"
#include "engine/cli/position_line.h"
#include "engine/solver_team.h"

namespace tavolen::engine {
namespace {

const std::atomic<bool> kNever{false};

// A position of the file by its name, and a best line from it (moves as in "b7 g4"; "pass" for a pass).
struct DeepLine {
  const char* name;
  const char* moves;
};

void PrintTo(const DeepLine& line, std::ostream* out) {
  *out << line.name << ": " << line.moves;
}

// A position of the file and its exact score for the side to move.
struct KnownPosition {
  Position position;
  int score = 0;
  bool found = false;
};

// Result: the position named name in the deep endgame file, with the score the file gives it.
KnownPosition FromDeepFile(const std::string& name) {
  std::ifstream file(TAVOLEN_BENCH_DATA_DIR "/deep-endgames.txt");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line.size() > 66 ? line.substr(66) : "");
    std::string lineName;
    int score = 0;
    if (!(fields >> lineName >> score) || lineName != name) continue;
    const cli::PositionLine parsed = cli::ParsePositionLine(line);
    if (parsed.kind == cli::LineKind::Position) return {parsed.position, score, true};
  }
  return {};
}

Solution SolveOn(int threads, const Position& position) {
  HashTable table(4);
  HashTable orderingTable(2);
  SolverTeam team(table, orderingTable, kNever, Clock::time_point::max(), threads,
                  EvaluatorOf(Evaluation::Learned));
  return team.SolveRoot(position, false, -1);
}

class DeepLineTest : public ::testing::TestWithParam<DeepLine> {};

TEST_P(DeepLineTest, ThreadsFindTheFileScoreAtTheLinesEnd) {
  const KnownPosition known = FromDeepFile(GetParam().name);
  ASSERT_TRUE(known.found) << GetParam().name << " is not in the file";
  Position position = known.position;
  int score = known.score;  // for the side to move in position
  std::istringstream moves(GetParam().moves);
  std::string move;
  while (moves >> move) {
    const Bits legal = LegalMoves(position.mover, position.opponent);
    int cell = -1;
    if (move == "pass") {
      ASSERT_EQ(legal, 0u) << "a pass with a move at hand";
      position = position.Passed();
    } else {
      ASSERT_TRUE(cli::ParseCell(move, &cell) && (legal >> cell & 1)) << move << " is not legal";
      position = position.Played(cell, Flips(position.mover, position.opponent, cell));
    }
    score = -score;
  }
  for (const int threads : {1, 2, 4}) {
    const Solution solution = SolveOn(threads, position);
    ASSERT_TRUE(solution.exact);
    EXPECT_EQ(solution.score, score) << threads << " thread(s) at " << position.EmptyCount()
                                     << " empty cells";
    if (threads == 1 || solution.move < 0) continue;
    const Position after =
        position.Played(solution.move, Flips(position.mover, position.opponent, solution.move));
    EXPECT_EQ(-SolveOn(1, after).score, score)
        << threads << " threads' move " << cli::CellName(solution.move);
  }
}

const DeepLine kDeepLines[] = {
    {"game-27a", "b4 e2 d2 e3 a2 d1 h2"},
    {"game-27b", "b7 g4 g3 g7 h4 e8"},
    {"game-28b", "a4 a2 h5 h4 h3 h7 h6"},
    {"game-32b", "b1 g3 c8 g5 g4 h5 h6 h7 h3 g6 f5"},
};

INSTANTIATE_TEST_SUITE_P(DeepPositions, DeepLineTest, ::testing::ValuesIn(kDeepLines), [](const auto& param) {
  std::string name = param.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
});

}  // namespace
}  // namespace tavolen::engine
