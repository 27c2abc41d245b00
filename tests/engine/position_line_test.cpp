// The --solve file's line reader: good lines, comments and bad lines as a table, and whole files.
#include "engine/cli/position_line.h"

#include <gtest/gtest.h>

#include <regex>

#include <sstream>
#include <string>

#include "engine/cli/solve_file.h"

namespace tavolen::engine::cli {
namespace {

struct LineCase {
  std::string name;
  std::string line;
  LineKind kind;
  Bits mover;
  Bits opponent;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class PositionLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PositionLineTest, ReadsTheLine) {
  const PositionLine parsed = ParsePositionLine(GetParam().line);
  EXPECT_EQ(parsed.kind, GetParam().kind) << parsed.error;
  if (parsed.kind == LineKind::Position) {
    EXPECT_EQ(parsed.position.mover, GetParam().mover);
    EXPECT_EQ(parsed.position.opponent, GetParam().opponent);
  }
  EXPECT_EQ(parsed.error.empty(), parsed.kind != LineKind::Bad);
}

// X on a1 and on cells 25 to 63, O on b1, 23 empty cells.
const std::string kGoodCells = "XO" + std::string(23, '-') + std::string(39, 'X');
constexpr Bits kGoodBlack = 1 | (~Bits{0} << 25);
constexpr Bits kWhite = Bits{1} << 1;

INSTANTIATE_TEST_SUITE_P(
    Lines, PositionLineTest,
    ::testing::Values(
        LineCase{"BlackToMove", kGoodCells + " X", LineKind::Position, kGoodBlack, kWhite},
        LineCase{"WhiteToMove", kGoodCells + " O", LineKind::Position, kWhite, kGoodBlack},
        LineCase{"RestIgnored", kGoodCells + " X ; best a2 +38 \x01\xff", LineKind::Position, kGoodBlack,
                 kWhite},
        LineCase{"CarriageReturn", kGoodCells + " O\r", LineKind::Position, kWhite, kGoodBlack},
        LineCase{"PercentComment", "% " + kGoodCells + " X", LineKind::Comment, 0, 0},
        LineCase{"HashComment", "#", LineKind::Comment, 0, 0}, LineCase{"Empty", "", LineKind::Comment, 0, 0},
        LineCase{"Blank", " \t\r", LineKind::Comment, 0, 0},
        LineCase{"NoSide", kGoodCells, LineKind::Bad, 0, 0},
        LineCase{"NoSpace", kGoodCells + "X", LineKind::Bad, 0, 0},
        LineCase{"TabNotSpace", kGoodCells + "\tX", LineKind::Bad, 0, 0},
        LineCase{"LowerCaseSide", kGoodCells + " x", LineKind::Bad, 0, 0},
        LineCase{"BadCell", "XO" + std::string(22, '-') + "*" + std::string(39, 'X') + " X", LineKind::Bad, 0,
                 0},
        LineCase{"NulCell", "XO" + std::string(22, '-') + std::string(1, '\0') + std::string(39, 'X') + " X",
                 LineKind::Bad, 0, 0},
        LineCase{"ShortLine", "XO--- X", LineKind::Bad, 0, 0},
        LineCase{"SixtyTwoEmpties", "XO" + std::string(62, '-') + " X", LineKind::Position, 1, kWhite},
        LineCase{"TwentySixEmpties", "XO" + std::string(26, '-') + std::string(36, 'X') + " X",
                 LineKind::Position, 1 | (~Bits{0} << 28), kWhite}),
    [](const ::testing::TestParamInfo<LineCase>& test) { return test.param.name; });

// A whole file: results for good lines with their line numbers, bad lines reported by number, and the
// status telling that not every line was read.
TEST(SolveStreamTest, SolvesGoodLinesAndReportsBadOnes) {
  // Row 1: a1 empty, b1 White, then Black; every other row Black but h8 empty; Black to move.
  const std::string cells = "-O" + std::string(61, 'X') + "-";
  std::istringstream in("% results\n" + cells + " X\nnot a position\n\n" + cells + " O\n");
  std::ostringstream out, errors;
  EXPECT_EQ(SolveStream(in, out, errors), 1);
  std::istringstream lines(out.str());
  std::string number, move, score;
  lines >> number >> move >> score;
  // Black plays a1 (turning b1) and h8 stays empty: 64 - 1 = 63 Black discs, the empty cell to the winner.
  EXPECT_EQ(number, "2");
  EXPECT_EQ(move, "a1");
  EXPECT_EQ(score, "+64");
  std::string rest;
  std::getline(lines, rest);
  lines >> number >> move >> score;
  // White to move has no move (a1 outflanks nothing for White); Black then takes a1.
  EXPECT_EQ(number, "5");
  EXPECT_EQ(move, "pass");
  EXPECT_EQ(score, "-64");
  EXPECT_EQ(errors.str(), "line 3: too short: 64 cells, a space and the side to move are needed\n");
}

// Thirty empty cells: Black on a1 and on rows 5 to 8, White's one disc on d4, which Black takes at once.
TEST(SolveStreamTest, SolvesPositionsOfAnyNumberOfEmptyCells) {
  const std::string cells = "X" + std::string(26, '-') + "O" + std::string(4, '-') + std::string(32, 'X');
  std::istringstream in(cells + " X\n" + cells + " O\n");
  std::ostringstream out, errors;
  EXPECT_EQ(SolveStream(in, out, errors), 0);
  std::istringstream lines(out.str());
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_TRUE(std::regex_match(first, std::regex("1 (c3|d3|e3) \\+64 [0-9]+ [0-9.]+"))) << first;
  // White has no move: Black then takes d4.
  EXPECT_TRUE(std::regex_match(second, std::regex("2 pass -64 [0-9]+ [0-9.]+"))) << second;
  EXPECT_EQ(errors.str(), "");
}

// The start position, given a fifth of a second: the solve stops and says so, with what it proved.
TEST(SolveStreamTest, ASolveGivenTimeStopsAndSaysSo) {
  std::istringstream in("---------------------------OX------XO--------------------------- X\n");
  std::ostringstream out, errors;
  EXPECT_EQ(SolveStream(in, out, errors, 2, 0.2), 0);
  const std::regex stopped(
      "1 (c4|d3|e6|f5) (unknown|win|loss|[<>]=[-+][0-9]+|[-+][0-9]+\\.\\.[-+][0-9]+) [0-9]+ [0-9.]+ stopped\n");
  EXPECT_TRUE(std::regex_match(out.str(), stopped)) << out.str();
}

struct BoundsCase {
  int lower;
  int upper;
  const char* text;
};

class ScoreTextTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ScoreTextTest, SaysWhatTheBoundsProve) {
  EXPECT_EQ(ScoreText(GetParam().lower, GetParam().upper), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ScoreTextTest,
                         ::testing::Values(BoundsCase{6, 6, "+6"}, BoundsCase{0, 0, "+0"},
                                           BoundsCase{-16, -16, "-16"}, BoundsCase{2, 64, "win"},
                                           BoundsCase{-64, -2, "loss"}, BoundsCase{10, 64, ">=+10"},
                                           BoundsCase{-64, -4, "<=-4"}, BoundsCase{2, 20, "+2..+20"},
                                           BoundsCase{-64, 64, "unknown"}));

TEST(SolveStreamTest, AllGoodLinesGiveStatusZero) {
  std::istringstream in("# nothing but comments\n%\n");
  std::ostringstream out, errors;
  EXPECT_EQ(SolveStream(in, out, errors), 0);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace tavolen::engine::cli
