// The levels' player as the game uses it: legal moves only, a pass exactly when there is no move, a
// legal move at once when told to stop, and the same game again from the same seed (easy's mistakes).
#include "engine/player.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/cli/position_line.h"
#include "engine/endgame.h"
#include "engine/layout.h"
#include "rules/board.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

const std::atomic<bool> kNever{false};

// Result: 1 when colour has a legal move on the rules' board, else 0.
int RulesHaveMove(int colour) {
  const int turn = colour == Black ? 0 : 1;
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      if (board.At(column, row) == Empty && IsLegalMove(column, row, turn)) return 1;
    }
  }
  return 0;
}

// Checks move against the rules' board for colour and plays it there; a pass must be the only choice.
void CheckAndPlay(Move move, int colour) {
  const int turn = colour == Black ? 0 : 1;
  if (move.column < 0) {
    ASSERT_EQ(move.row, -1);
    ASSERT_EQ(RulesHaveMove(colour), 0) << "a pass with a legal move at hand";
    return;
  }
  ASSERT_TRUE(OnBoard(move.column, move.row));
  ASSERT_EQ(board.At(move.column, move.row), Empty);
  ASSERT_NE(IsLegalMove(move.column, move.row, turn), 0) << move.column << "," << move.row;
  ExecuteMove(move.column, move.row, turn);
  board.At(move.column, move.row) = colour;
}

// Plays one whole game on the rules' board, black against white. Result: the moves made.
std::vector<Move> PlayGame(Player& black, Player& white) {
  ResetBoard();
  std::vector<Move> moves;
  int colour = Black;
  int passes = 0;
  while (passes < 2) {
    Player& player = colour == Black ? black : white;
    const Move move = player.Choose(board.cells, colour, kNever);
    CheckAndPlay(move, colour);
    if (::testing::Test::HasFatalFailure()) return moves;
    passes = move.column < 0 ? passes + 1 : 0;
    moves.push_back(move);
    colour = OtherColour(colour);
  }
  EXPECT_EQ(RulesHaveMove(Black) + RulesHaveMove(White), 0);
  return moves;
}

struct Pairing {
  Level black;
  Level white;
};

class WholeGameTest : public ::testing::TestWithParam<Pairing> {};

TEST_P(WholeGameTest, PlaysOnlyLegalMovesAndPassesOnlyWhenItMust) {
  Player black(GetParam().black, 1);
  Player white(GetParam().white, 2);
  const std::vector<Move> moves = PlayGame(black, white);
  EXPECT_GE(moves.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(QuickLevels, WholeGameTest,
                         ::testing::Values(Pairing{Level::Easy, Level::Medium},
                                           Pairing{Level::Medium, Level::Easy},
                                           Pairing{Level::Easy, Level::Easy}));

// The stronger levels on positions a few moves from the end, where their exact solver plays: every move
// legal, passes only when forced, to the end of the game; expert on one thread and on two.
struct Searcher {
  Level level;
  int threads;
};

class EndgameLevelTest : public ::testing::TestWithParam<Searcher> {};

TEST_P(EndgameLevelTest, PlaysLegalMovesToTheEnd) {
  Player player(GetParam().level, 3, GetParam().threads);
  for (const Position& start : testing::RandomPositions(3, 14, 21)) {
    board.cells = CellsFromPosition(start, Black);
    int colour = Black;
    for (int passes = 0; passes < 2;) {
      const Move move = player.Choose(board.cells, colour, kNever);
      CheckAndPlay(move, colour);
      if (HasFatalFailure()) return;
      passes = move.column < 0 ? passes + 1 : 0;
      colour = OtherColour(colour);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StrongLevels, EndgameLevelTest,
                         ::testing::Values(Searcher{Level::Hard, 1}, Searcher{Level::Expert, 1},
                                           Searcher{Level::Expert, 2}));

// Result: the exact final disc difference of position for its mover, by the solver on one thread.
int ExactScore(const Position& position) {
  HashTable table(1);
  HashTable orderingTable(1);
  SearchControl control(kNever, Clock::time_point::max(), UINT64_MAX);
  EndgameSolver solver(table, orderingTable, control);
  return solver.SolveRoot(position, false, -1).score;
}

// Lost and drawn positions of hard's win, loss or draw range (15 and 16 empty cells, beyond its exact 14),
// as tavolen-engine --solve reads them, with their exact scores for the side to move.
struct BestTryCase {
  const char* line;
  int score;
};

class BestTryTest : public ::testing::TestWithParam<BestTryCase> {};

// The player still plays a move that keeps the exact score: the fewest discs lost, or the draw.
TEST_P(BestTryTest, PlaysAMoveThatKeepsTheExactScore) {
  const cli::PositionLine parsed = cli::ParsePositionLine(GetParam().line);
  ASSERT_EQ(parsed.kind, cli::LineKind::Position);
  const Position& position = parsed.position;
  ASSERT_EQ(ExactScore(position), GetParam().score);
  Player player(Level::Hard, 7);
  const int cell = CellFromMove(player.Choose(CellsFromPosition(position, Black), Black, kNever));
  ASSERT_GE(cell, 0);
  const Position after = position.Played(cell, Flips(position.mover, position.opponent, cell));
  EXPECT_EQ(-ExactScore(after), GetParam().score) << "move " << cell;
}

INSTANTIATE_TEST_SUITE_P(
    LostAndDrawn, BestTryTest,
    ::testing::Values(BestTryCase{"OOOOOX--OOO-OX--XXOXOX---OXXOOX-O-XOXO-X-OOXOOXXX-OOOXX-OOOXXX-- X", -40},
                      BestTryCase{"XOOO-XXO-X-XOOOO--XXOOOO-XXXOOOO-XXXXOO---XXXOX---OXXXX--XXXXXX- X", -30},
                      BestTryCase{"---XXXXX---XOXX-XXXXOOX-OXXXOOOOOXXXOXOO-XXXXXOXOXX-XOO--X--X-O- X", -18},
                      BestTryCase{"-XOOO---X-O-OX--XXOOOX-XX-OOOOOO-O-XOOOO-OOXXOOO-OOOOXOO-X-OOOOO X", -6},
                      BestTryCase{"--OOXXX---OXXOO---XXXOO--XOXOXOOXXOOXXOXXXOXXOXXOOOXXX---OOXXO-- O", -10},
                      BestTryCase{"---X-O----OXOOOOO-OXX-OOXXOXOXOX-XOOXOXX-XOOOXXXXXXXXXXX--XXX-OX O", -4},
                      BestTryCase{"-----X-O--OOXXOXXOOOXXX-OOOOOXXX-XOOXOOXXOOX-OXXO-XOOXOX-X-OOO-O O", 0},
                      BestTryCase{"-XXX-X-X---OOOOOXXXOOXOO-XOXOOXO-OXOOXOO-OOOXOXO---XOOOO--XO-OOO O", 0},
                      BestTryCase{"XXXXX-O-XXXXXXX-XXXXOXX-XOXOOXX-XOOXOOXOXO--OXOX---OXOX---OXXX-- O", 0}));

class StoppedTest : public ::testing::TestWithParam<Level> {};

// With the stop flag already set, every level still answers with a legal move.
TEST_P(StoppedTest, ReturnsALegalMoveWhenStoppedBeforeItStarts) {
  const std::atomic<bool> stopped{true};
  Player player(GetParam(), 4);
  for (const Position& position : testing::RandomPositions(4, 36, 5)) {
    board.cells = CellsFromPosition(position, White);
    CheckAndPlay(player.Choose(board.cells, White, stopped), White);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StoppedTest,
                         ::testing::Values(Level::Easy, Level::Medium, Level::Hard, Level::Expert));

// A stop set from another thread while expert thinks on a midgame position ends the search with a legal
// move (the search would otherwise take about half a second).
TEST(StoppedTest, ReturnsALegalMoveWhenStoppedWhileThinking) {
  Player player(Level::Expert, 5);
  const Position position = testing::RandomPositions(1, 40, 6)[0];
  board.cells = CellsFromPosition(position, Black);
  std::atomic<bool> stop{false};
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
  });
  const Move move = player.Choose(board.cells, Black, stop);
  stopper.join();
  CheckAndPlay(move, Black);
}

// A seed replays the same game, deliberate mistakes included; another seed plays another game.
TEST(EasyLevelTest, TheSameSeedPlaysTheSameGame) {
  auto game = [](std::uint64_t seed) {
    Player black(Level::Easy, seed);
    Player white(Level::Easy, seed + 1);
    std::vector<int> cells;
    for (const Move move : PlayGame(black, white)) cells.push_back(move.column * 8 + move.row);
    return cells;
  };
  EXPECT_EQ(game(10), game(10));
  EXPECT_NE(game(10), game(20));
}

struct NameCase {
  const char* name;
  int known;
  Level level;
};

class LevelNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LevelNameTest, ReadsTheFourNamesOnly) {
  Level level = Level::Expert;
  EXPECT_EQ(LevelFromName(GetParam().name, &level), GetParam().known);
  if (GetParam().known) {
    EXPECT_EQ(level, GetParam().level);
    EXPECT_STREQ(NameOfLevel(level), GetParam().name);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, LevelNameTest,
    ::testing::Values(NameCase{"easy", 1, Level::Easy}, NameCase{"medium", 1, Level::Medium},
                      NameCase{"hard", 1, Level::Hard}, NameCase{"expert", 1, Level::Expert},
                      NameCase{"Expert", 0, Level::Expert}, NameCase{"random", 0, Level::Easy},
                      NameCase{"", 0, Level::Easy}, NameCase{"easy ", 0, Level::Easy}));

}  // namespace
}  // namespace tavolen::engine
