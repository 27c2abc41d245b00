/*
 * Drives the match loop frame by frame with the random computer player switched on, and checks
 * when it moves and that its moves are legal. The tests set the global modes, match and board
 * directly, call RunFrame, then read the same globals back. A fake clock feeds the computer's
 * choice, so no test waits for real seconds. The single-position tests come first; the last one
 * plays whole games and checks the computer's moves from a hook that runs after each presented
 * frame.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "board_screen_fixture.h"
#include "rules/computer.h"

namespace tavolen::testing {
namespace {

// Nothing resets this between tests, so a test that needs a certain choice must set it itself.
std::int64_t fakeSeconds = 0;
// A clock that moves on a second at every reading, so successive choices differ.
std::int64_t TickingClock() { return ++fakeSeconds; }

class ComputerMatchTest : public BoardScreenTest {
 protected:
  // The base call resets the game state, so the computer can be switched on only after it.
  void SetUp() override {
    BoardScreenTest::SetUp();
    modes.ComEnabled = 1;
    SetComputerClock(TickingClock);
  }
  // The clock is a global pointer that outlives the fixture; the standard one has to be put back
  // for later tests.
  void TearDown() override { SetComputerClock(nullptr); }

  static bool IsOpeningMoveForBlack(CellPosition move) {
    const std::vector<std::pair<int, int>> opening = {{2, 3}, {3, 2}, {4, 5}, {5, 4}};
    for (const auto& [column, row] : opening) {
      if (move.column == column && move.row == row) return true;
    }
    return false;
  }
};

TEST_F(ComputerMatchTest, AsBlackItMovesFirstInTheSecondFrame) {
  modes.ComColor = Black;
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 2) << "never in the first frame";
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 3);
  EXPECT_TRUE(IsOpeningMoveForBlack(match.LastMove));
  EXPECT_EQ(board.At(match.LastMove.column, match.LastMove.row), Black);
  const int marker = headless::PictureHandle("./pictures/terget.png");
  // The marker's corner follows from the cell: a move to (2, 3) is drawn at (188, 253).
  EXPECT_EQ(PicturesAt(marker, 52 + 68 * match.LastMove.column, 49 + 68 * match.LastMove.row), 1)
      << "its move is drawn with the marker in the frame it is made";
}

TEST_F(ComputerMatchTest, FirstChoiceWeighsTheTwoListedScansEqually) {
  modes.ComColor = Black;
  // With the seed itself as the draw, the clock picks the entry: 4 ticks to 5, and 5 % 8 is 5 in a
  // list of two scans with four moves each.
  SetComputerDraw([](std::uint32_t seed) { return static_cast<int>(seed); });
  fakeSeconds = 4;  // the draw will be 5: entry 5 of the doubled list is the second scan's (3, 2)
  ASSERT_EQ(RunFrame(), 1);
  ASSERT_EQ(RunFrame(), 1);
  SetComputerDraw(nullptr);
  EXPECT_EQ(chosenIndex, 5);
  EXPECT_EQ(match.LastMove.column, 3);
  EXPECT_EQ(match.LastMove.row, 2);
}

TEST_F(ComputerMatchTest, AnswersAClickMoveOneFrameLater) {
  modes.ComColor = White;
  HoldCell(2, 3);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 3);
  // With the button up, the next move can come only from the computer.
  Release();
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 4);
  EXPECT_EQ(board.At(match.LastMove.column, match.LastMove.row), White);
}

TEST_F(ComputerMatchTest, AfterPlayAgainYesItMovesInTheFirstFrameOfTheNewGame) {
  modes.ComColor = Black;
  // Neither disc has a neighbour to capture, so neither side can move.
  Position({{0, 0, White}, {7, 7, Black}});  // over at once
  match.ComMayMove = 1;
  Answer(PlayAgain(), platform::kIdYes);
  ASSERT_EQ(RunFrame(), 1);
  ASSERT_EQ(match.TurnCounter, 2);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 3);
  EXPECT_TRUE(IsOpeningMoveForBlack(match.LastMove));
}

TEST_F(ComputerMatchTest, PlaysItsOnlyLegalMove) {
  modes.ComColor = White;
  match.ComMayMove = 1;
  match.TurnCounter = 3;
  // White captures (1, 0) from (2, 0). The diagonal pair gives White nothing, as no white disc
  // closes it at either end, but it leaves Black with discs after the capture.
  Position({{0, 0, White}, {1, 0, Black}, {5, 5, Black}, {6, 6, Black}});
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(board.At(2, 0), White);
  EXPECT_EQ(board.At(1, 0), White);
  EXPECT_EQ(match.TurnCounter, 4);
}

// Black cannot move and passes; White then plays (2,0), the only legal cell, in the very next frame:
// the person with a click, or the computer by itself.
struct PassCase {
  const char* name;
  CellState computer;
  bool personMovesNext;
};

void PrintTo(const PassCase& c, std::ostream* out) {
  *out << c.name;
}

// WithParamInterface adds the parameter without deriving from the test class a second time, which
// TestWithParam would do.
class ComputerPassTest : public ComputerMatchTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(ComputerPassTest, AfterThePassTheOtherSideMovesInTheNextFrame) {
  const PassCase& c = GetParam();
  modes.ComColor = c.computer;
  match.ComMayMove = 1;
  // Black could capture (0, 0) only from a cell off the board.
  Position({{0, 0, White}, {1, 0, Black}, {7, 7, Black}});
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(QuestionTexts(), std::vector<std::string>{Pass()});
  EXPECT_EQ(match.TurnCounter, 3);
  // Without a click, a move in the next frame must be the computer's own.
  if (c.personMovesNext) HoldCell(2, 0);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(board.At(2, 0), White);
  EXPECT_EQ(match.TurnCounter, 4);
}

INSTANTIATE_TEST_SUITE_P(WhoPasses, ComputerPassTest,
                         ::testing::Values(PassCase{"ComputerPassesPersonMoves", Black, true},
                                           PassCase{"PersonPassesComputerMoves", White, false}),
                         [](const ::testing::TestParamInfo<PassCase>& p) {
                           return std::string(p.param.name);
                         });

// Plays whole games against the computer, the person clicking random legal cells, and checks at every
// presented frame that a computer move was legal in the position the frame began with.
class ComputerGamesTest : public ComputerMatchTest, public ::testing::WithParamInterface<CellState> {};

TEST_P(ComputerGamesTest, ComputerOnlyEverPlaysLegalMoves) {
  const CellState computer = GetParam();
  constexpr int kGames = 12;
  modes.ComColor = computer;
  // A fixed seed for each colour makes the person's random choices repeatable.
  std::mt19937 random(static_cast<unsigned>(computer) * 7919u);
  int games = 0;
  headless::GetHooks().answer = [&games](const char*, const char* text, platform::Buttons buttons) {
    // The count rises at each finished game: the 11th still answers Yes, the 12th No.
    if (std::string(text) == "もう一度プレイされますか？") return ++games < kGames ? platform::kIdYes : platform::kIdNo;
    return buttons == platform::Buttons::Ok ? platform::kIdOk : platform::kIdNo;
  };
  Board before;
  int turnAtStart = 0;
  int computerMoves = 0;
  // The hook holds references to this test's locals, so it must not run after the test returns.
  headless::GetHooks().afterPresent = [&](int) {
    if (ColourOfTurn(turnAtStart) != computer || board.cells == before.cells) return;
    ++computerMoves;
    const CellPosition move = match.LastMove;
    const Board after = board;
    // IsLegalMove takes no board and reads the global one, so the old position is put back for the
    // check and the new one restored afterwards.
    board = before;
    EXPECT_EQ(board.At(move.column, move.row), Empty);
    EXPECT_EQ(IsLegalMove(move.column, move.row, turnAtStart), 1);
    board = after;
    EXPECT_EQ(board.At(move.column, move.row), computer);
  };
  // A game has at most 60 moves, so 200 frames for each leave ample room for passes and idle
  // frames, and the limit ends a match that hangs.
  for (int frames = 0; frames < 200 * kGames; ++frames) {
    before = board;
    turnAtStart = match.TurnCounter;
    std::vector<std::pair<int, int>> legal;
    for (int column = 0; column < 8; ++column) {
      for (int row = 0; row < 8; ++row) {
        if (board.At(column, row) == Empty && IsLegalMove(column, row, turnAtStart) != 0) {
          legal.emplace_back(column, row);
        }
      }
    }
    Release();
    // About one in three of the person's frames goes without a click, so waiting is covered too.
    // The test for an empty list comes first because the remainder below divides by its size.
    if (ColourOfTurn(turnAtStart) != computer && !legal.empty() && random() % 3 != 0) {
      const auto& [column, row] = legal[random() % legal.size()];
      HoldCell(column, row);
    }
    if (RunFrame() == 0) break;
  }
  EXPECT_EQ(games, kGames);
  // More than 120 checked moves prove that the hook did not simply skip every frame.
  EXPECT_GT(computerMoves, 10 * kGames);
}

INSTANTIATE_TEST_SUITE_P(EitherColour, ComputerGamesTest, ::testing::Values(Black, White),
                         [](const ::testing::TestParamInfo<CellState>& p) {
                           return p.param == Black ? std::string("Black") : std::string("White");
                         });

}  // namespace
}  // namespace tavolen::testing
