// The reader of GGF games as the NBoard GUIs send them: good games give their board, side to move and
// moves replayed on it; malformed or illegal ones are refused, each with its own error.
#include "engine/cli/ggf.h"

#include <gtest/gtest.h>

#include <string>

namespace tavolen::engine::cli {
namespace {

// The start position's cells, a1..h8 row by row.
const std::string kStartCells =
    std::string(27, '-') + "O*" + std::string(6, '-') + "*O" + std::string(27, '-');
// White on a1 and Black on b1 alone: Black has no move, White's one move c1 ends the game.
const std::string kPassCells = "O*" + std::string(62, '-');

// Puts rest straight after the BO tag, so the moves come after the board they are played on. It is
// also how a case slips in a second BO; text after the closing mark has to be appended to the
// result instead.
std::string Game(const std::string& cells, char side, const std::string& rest) {
  return "(;GM[Othello]PC[NBoard]DT[2027-01-03]PB[one]PW[two]RE[?]TI[15:00//02:00]TY[8]BO[8 " + cells + " " +
         side + "]" + rest + ";)";
}

// One well-formed game and what reading it must give. The two side fields differ because one is
// BO's side and the other is the side left to move after the last replayed move.
struct GoodCase {
  std::string name;
  std::string text;
  bool startBlackToMove;  // BO's side
  // A written pass such as B[PA] counts as a move here; a pass the text leaves out does not.
  std::size_t moves;      // moves read
  // One for the start, one for each move read and one for each pass left out: W[c1] with Black to
  // move reads 1 move but gives 3 boards.
  std::size_t states;     // boards of the game, passes included
  int blackDiscs;         // at the end
  int whiteDiscs;
  bool blackToMove;  // at the end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace; a
// failure then shows the case's name instead of a dump of the struct.
void PrintTo(const GoodCase& c, std::ostream* out) {
  *out << c.name;
}

class GgfGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GgfGoodTest, ReadsTheBoardAndReplaysTheMoves) {
  const GoodCase& c = GetParam();
  GgfGame game;
  std::string error;
  // Stops here on a refusal, since front() and back() below need at least one board; the reader's
  // own error is shown.
  ASSERT_EQ(ReadGgf(c.text, &game, &error), 1) << error;
  EXPECT_EQ(game.start.blackToMove, c.startBlackToMove);
  EXPECT_EQ(game.states.front(), game.start);
  EXPECT_EQ(game.moves.size(), c.moves);
  ASSERT_EQ(game.states.size(), c.states);
  EXPECT_EQ(Count(game.states.back().black), c.blackDiscs);
  EXPECT_EQ(Count(game.states.back().white), c.whiteDiscs);
  EXPECT_EQ(game.states.back().blackToMove, c.blackToMove);
}

// The disc counts can be followed by hand: from 2-2, Black's f5 adds a disc and turns e5, giving
// 4-1, then White's f6 turns e5 back along the diagonal to d4, giving 3-3. In the pass cases c1
// turns b1, leaving White 3 discs and Black none.
INSTANTIATE_TEST_SUITE_P(
    Games, GgfGoodTest,
    ::testing::Values(
        GoodCase{"StartNoMoves", Game(kStartCells, '*', ""), true, 0, 1, 2, 2, true},
        // f5 turns e5; f6 turns e5 back.
        GoodCase{"TwoMovesWithEvalAndTime", Game(kStartCells, '*', "B[F5/1.00/2.5]W[F6]"), true, 2, 3, 3, 3,
                 true},
        GoodCase{"LowerCaseMovesWhiteFirst", Game(kStartCells, 'O', "W[d6]B[c4]"), false, 2, 3, 3, 3, false},
        GoodCase{"ExplicitPassThenTheLastMove", Game(kPassCells, '*', "B[PA]W[C1]"), true, 2, 3, 0, 3, true},
        GoodCase{"PassLeftOutBeforeTheOtherSidesMove", Game(kPassCells, '*', "W[c1/-64/0.01]"), true, 1, 3, 0,
                 3, true},
        GoodCase{"EvalOnlyAndTimeOnly", Game(kStartCells, '*', "B[f5/-3.5]W[f6//2]"), true, 2, 3, 3, 3, true},
        GoodCase{"OtherTagsBlanksAndEscapes",
                 "  (;GM[Othello]\r\n C[a comment with \\] inside] KM[0]  BO[8 " + kStartCells +
                     " *]\nB[F5] GN[x];)\n",
                 true, 1, 2, 4, 1, false},
        GoodCase{"BoardWithBlanksBetweenRows",
                 "(;BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *];)", true,
                 0, 1, 2, 2, true}));

TEST(GgfTest, KeepsEachMovesEvalAndTime) {
  GgfGame game;
  std::string error;
  ASSERT_EQ(ReadGgf(Game(kStartCells, '*', "B[F5/1.25/2.5]W[f6/-0.5]"), &game, &error), 1) << error;
  // The indexing below needs both moves to be there.
  ASSERT_EQ(game.moves.size(), 2u);
  EXPECT_TRUE(game.moves[0].black);
  // Cells count row by row from a1, so f5 is row 4, column 5, which makes 37.
  EXPECT_EQ(game.moves[0].cell, 4 * 8 + 5);
  EXPECT_TRUE(game.moves[0].hasEval);
  EXPECT_DOUBLE_EQ(game.moves[0].eval, 1.25);
  EXPECT_TRUE(game.moves[0].hasTime);
  EXPECT_DOUBLE_EQ(game.moves[0].time, 2.5);
  EXPECT_FALSE(game.moves[1].black);
  EXPECT_DOUBLE_EQ(game.moves[1].eval, -0.5);
  // The text has no second slash, so the flag is what tells a missing time from a time of 0.
  EXPECT_FALSE(game.moves[1].hasTime);
}

struct BadCase {
  std::string name;
  std::string text;
  // Matched as a substring, so the rest of the wording may change freely.
  std::string error;  // a part of the error
};

void PrintTo(const BadCase& c, std::ostream* out) {
  *out << c.name;
}

class GgfBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(GgfBadTest, RefusesWithItsError) {
  GgfGame game;
  std::string error;
  EXPECT_EQ(ReadGgf(GetParam().text, &game, &error), 0);
  // find gives npos when the fragment is missing, and the full error is then printed.
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Each text is meant to break one rule, so that its own error is reached: BadCell swaps the first
// cell for X and keeps 64 cells, while ShortBoard drops one to leave 63. In AfterTheEnd, c1 takes
// Black's last disc, so d4 comes after the game is over.
INSTANTIATE_TEST_SUITE_P(
    Games, GgfBadTest,
    ::testing::Values(
        BadCase{"Empty", "", "begins with"}, BadCase{"NoOpening", "GM[Othello];)", "begins with"},
        BadCase{"NoEnd", "(;GM[Othello]BO[8 " + kStartCells + " *]", "does not end"},
        BadCase{"TextAfterTheEnd", Game(kStartCells, '*', "") + "(;", "text after"},
        BadCase{"NoBoard", "(;GM[Othello]B[F5];)", "before the board"},
        BadCase{"NoBoardAtAll", "(;GM[Othello];)", "no board"},
        BadCase{"SecondBoard", Game(kStartCells, '*', "BO[8 " + kStartCells + " *]"), "second board"},
        BadCase{"AnotherGame", "(;GM[Chess]BO[8 " + kStartCells + " *];)", "not a game of Othello"},
        BadCase{"AnotherSize", "(;TY[10]BO[8 " + kStartCells + " *];)", "8x8"},
        BadCase{"ShortBoard", "(;BO[8 " + kStartCells.substr(1) + " *];)", "64 cells"},
        BadCase{"BoardOfTen", "(;BO[10 " + kStartCells + " *];)", "64 cells"},
        BadCase{"BadCell", "(;BO[8 X" + kStartCells.substr(1) + " *];)", "cell a1"},
        BadCase{"BadSide", "(;BO[8 " + kStartCells + " X];)", "side to move"},
        BadCase{"NoSuchCell", Game(kStartCells, '*', "B[Z9]"), "no such move"},
        BadCase{"EmptyMove", Game(kStartCells, '*', "B[]"), "no such move"},
        BadCase{"IllegalMove", Game(kStartCells, '*', "B[A1]"), "a1 is not a legal move for Black"},
        BadCase{"OnAnOccupiedCell", Game(kStartCells, '*', "B[D5]"), "not a legal move"},
        BadCase{"WrongSide", Game(kStartCells, '*', "W[F5]"), "Black is to move"},
        BadCase{"PassWithAMove", Game(kStartCells, '*', "B[PA]"), "may not pass"},
        BadCase{"EvalNotANumber", Game(kStartCells, '*', "B[F5/abc/1]"), "not numbers"},
        BadCase{"TimeNotANumber", Game(kStartCells, '*', "B[F5/1/1e9999]"), "not numbers"},
        BadCase{"HugeNumber", Game(kStartCells, '*', "B[F5/" + std::string(40, '9') + "]"), "not numbers"},
        BadCase{"AfterTheEnd", Game(kPassCells, '*', "B[PA]W[C1]B[D4]"), "already over"},
        BadCase{"UnclosedTag", "(;BO[8 " + kStartCells + " *]B[F5", "no closing"},
        BadCase{"TagWithoutValue", "(;GM Othello;)", "no value"},
        BadCase{"LowerCaseTag", "(;gm[Othello];)", "tag name"},
        BadCase{"StrayCharacter", "(;BO[8 " + kStartCells + " *]);)", "tag name"}));

}  // namespace
}  // namespace tavolen::engine::cli
