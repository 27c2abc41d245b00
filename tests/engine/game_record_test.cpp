// tavolen-engine --analyse: the record reader on good records and a table of bad ones (each refused with
// its fault named, by the reader and by the analysis, with nothing analysed), and a whole game's record
// analysed back, its last moves exact with the solver's values.
#include "engine/cli/game_record.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "engine/cli/analyse_game.h"
#include "engine/cli/board_text.h"
#include "engine/endgame.h"

namespace tavolen::engine::cli {
namespace {

// One of the shortest games: the 9th move, Black's, leaves White no disc.
const std::string kWipeOut = "d3c3b3d2e1d6d7e3f4";

RecordReading Read(const std::string& text) {
  std::istringstream in(text);
  return ReadGameRecord(in);
}

struct BadRecord {
  std::string name;
  std::string text;
  std::string error;  // the whole fault as the reader names it
};

void PrintTo(const BadRecord& c, std::ostream* out) {
  *out << c.name;
}

class BadRecordTest : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadRecordTest, IsRefusedWithItsFaultNamed) {
  EXPECT_EQ(Read(GetParam().text).error, GetParam().error);
  std::istringstream in(GetParam().text);
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(AnalyseGame(in, out, errors, std::chrono::milliseconds(1), 1), 1);
  EXPECT_EQ(errors.str(), "tavolen-engine: " + GetParam().error + "\n");
  EXPECT_EQ(out.str(), "") << "nothing is analysed before the whole record is read";
}

INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(
        BadRecord{"BadLetter", "f5d6x3\n", "line 1: move 3: 'x3' is not a cell a1..h8"},
        BadRecord{"BadDigit", "f5d9\n", "line 1: move 2: 'd9' is not a cell a1..h8"},
        BadRecord{"NotAscii", "f5\xc3\xa9\n",
                  "line 1: move 2: '?"
                  "?' is not a cell a1..h8"},
        BadRecord{"SpaceInside", "f5 d6\n", "line 1: move 2: ' d' is not a cell a1..h8"},
        BadRecord{"OddLength", "f5d6c\n", "line 1: move 3: half a move, 'c'"},
        BadRecord{"IllegalMove", "f5d6c3d3c4f4f6a1\n", "line 1: move 8: a1 is not a legal move for White"},
        BadRecord{"TakenCell", "# comment\nf5f5\n", "line 2: move 2: f5 is not a legal move for White"},
        BadRecord{"AfterTheEnd", kWipeOut + "a1\n", "line 1: move 10: a1 comes after the end of the game"},
        BadRecord{"EmptyFile", "", "no move line (the file holds nothing)"},
        BadRecord{"BlankLinesOnly", "\n  \r\n", "no move line (the file holds nothing)"},
        BadRecord{"SecondMoveLine", "f5d6\n# comment\nc3\n",
                  "line 3: a second move line (the moves are on line 1)"},
        BadRecord{"OverlongComment", "# " + std::string(2000, 'x') + "\nf5\n",
                  "line 1: longer than 1024 characters"},
        BadRecord{"OverlongMoveLine", "# comment\n" + std::string(1100, 'a') + "\n",
                  "line 2: longer than 1024 characters"}),
    [](const auto& param) { return param.param.name; });

TEST(GameRecordTest, MovesAreReplayedWithTheSideThatPlayedEach) {
  // Black must pass after the 8th move, so that White plays the 9th; either case, spaces and a carriage
  // return around the line.
  const RecordReading reading = Read("# a comment\n\n  d3C3b3B2F5a3a1c1e3 \r\n# the result\n");
  ASSERT_EQ(reading.error, "");
  const GameRecord& record = reading.record;
  ASSERT_EQ(record.count, 9);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(record.move[i].colour, i % 2 == 0 ? 1 : 2) << i;
  EXPECT_EQ(record.move[8].colour, 2) << "Black passed before the 9th move";
  EXPECT_EQ(CellName(record.move[8].cell), "e3");
  EXPECT_EQ(record.move[0].before, kStartPosition);
  EXPECT_FALSE(record.over);
  EXPECT_EQ(record.endColour, 1);
}

// The game saves a record before the first move as comments above an empty move line.
TEST(GameRecordTest, ARecordOfCommentsAloneIsAGameNotYetBegun) {
  const RecordReading reading = Read("# 2027-01-03 10:00:00\n# HUMAN VS COM\n\n  \r\n");
  ASSERT_EQ(reading.error, "");
  EXPECT_EQ(reading.record.count, 0);
  EXPECT_EQ(reading.record.end, kStartPosition);
  EXPECT_FALSE(reading.record.over);
  std::istringstream in("# HUMAN VS HUMAN\n\n");
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(AnalyseGame(in, out, errors, std::chrono::milliseconds(1), 1), 0);
  EXPECT_EQ(errors.str(), "");
}

TEST(GameRecordTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  EXPECT_EQ(Read("\xEF\xBB\xBF# saved on Windows\r\nf5d6\r\n").record.count, 2);
  EXPECT_EQ(Read("\xEF\xBB\xBF"
                 "f5d6\n")
                .record.count,
            2);
  EXPECT_EQ(Read("# first\n\xEF\xBB\xBF"
                 "f5d6\n")
                .error,
            "line 2: move 1: '?"
            "?' is not a cell a1..h8");
}

TEST(GameRecordTest, AGameThatEndsEarlyIsOver) {
  const RecordReading reading = Read(kWipeOut + "\n");
  ASSERT_EQ(reading.error, "");
  EXPECT_EQ(reading.record.count, 9);
  EXPECT_TRUE(reading.record.over);
  EXPECT_EQ(Count(reading.record.end.mover | reading.record.end.opponent), 13);
}

// Result: the move line of a random game played to its end from the start, seeded.
std::string RandomGame(std::uint64_t seed) {
  std::mt19937_64 random(seed);
  Position position = kStartPosition;
  std::string line;
  for (;;) {
    Bits moves = LegalMoves(position.mover, position.opponent);
    if (moves == 0) {
      position = position.Passed();
      moves = LegalMoves(position.mover, position.opponent);
      if (moves == 0) return line;
    }
    for (auto skip = random() % static_cast<unsigned>(Count(moves)); skip > 0; --skip) moves &= moves - 1;
    const int cell = LowestCell(moves);
    line += CellName(cell);
    position = position.Played(cell, Flips(position.mover, position.opponent, cell));
  }
}

int ExactScore(const Position& position) {
  const std::atomic<bool> never{false};
  HashTable table(4);
  HashTable orderingTable(2);
  SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
  EndgameSolver solver(table, orderingTable, control);
  return solver.SolveRoot(position, false, -1).score;
}

// A saved game read back: a line for every move in order, naming the side, the move played and what it
// lost, the last move exact (it ends the game), the end and the worst moves after them.
TEST(AnalyseGameTest, AWholeGamesRecordIsAnalysedMoveByMove) {
  const std::string moves = RandomGame(11);
  std::istringstream in("# 2027-01-03 10:00:00\n# HUMAN VS HUMAN\n# Black: human\n# White: human\n" + moves +
                        "\n# Result: over\n");
  std::ostringstream out;
  std::ostringstream errors;
  ASSERT_EQ(AnalyseGame(in, out, errors, std::chrono::milliseconds(10), 2), 0) << errors.str();
  EXPECT_EQ(errors.str(), "");
  const GameRecord record = Read(moves).record;
  ASSERT_TRUE(record.over);
  std::istringstream lines(out.str());
  std::string line;
  int number = 0;
  const std::regex moveLine(
      R"( *(\d+)  (Black|White)  ([a-h][1-8]) +([+-]\d+) (exact|depth \d+) +([a-h][1-8]) +([+-]\d+) (exact|depth \d+) +(\d+))");
  std::string lastKind;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (!std::regex_match(line, match, moveLine)) continue;
    ASSERT_LT(number, record.count) << out.str();
    const RecordedMove& move = record.move[number++];
    EXPECT_EQ(std::stoi(match[1]), number);
    EXPECT_EQ(match[2], ColourName(move.colour));
    EXPECT_EQ(match[3], CellName(move.cell));
    EXPECT_EQ(std::stoi(match[9]), std::stoi(match[7]) - std::stoi(match[4])) << line;
    lastKind = match[5];
  }
  EXPECT_EQ(number, record.count) << out.str();
  EXPECT_EQ(lastKind, "exact");
  EXPECT_NE(out.str().find("Game over: Black "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("The moves that lost the most:\n  move "), std::string::npos) << out.str();
}

// Near the end of the game, with the time to finish, the move played and the best one have the exact
// solver's values.
TEST(AnalyseGameTest, MovesNearTheEndHaveTheSolversValues) {
  const GameRecord record = Read(RandomGame(12)).record;
  MoveValuer valuer(2);
  for (int i = 0; i < record.count; ++i) {
    const RecordedMove& move = record.move[i];
    if (move.before.EmptyCount() > 12) continue;
    const MoveAnalysis analysis = AnalyseMove(valuer, move, i + 1, Clock::time_point::max());
    EXPECT_EQ(analysis.number, i + 1);
    EXPECT_EQ(analysis.played.cell, move.cell);
    ASSERT_TRUE(analysis.played.exact && analysis.best.exact) << i;
    const Position child =
        move.before.Played(move.cell, Flips(move.before.mover, move.before.opponent, move.cell));
    EXPECT_EQ(analysis.played.value, -ExactScore(child)) << i;
    EXPECT_EQ(analysis.best.value, ExactScore(move.before)) << i;
    EXPECT_EQ(analysis.lost, analysis.best.value - analysis.played.value);
  }
}

}  // namespace
}  // namespace tavolen::engine::cli
