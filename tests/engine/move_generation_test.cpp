// The engine's move generator against the game's rules, and perft against the published counts.
#include <gtest/gtest.h>

#include "engine/layout.h"
#include "engine/perft.h"
#include "rules/board.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

// Loads position into the rules' board, the mover playing colour; result: the turn number of that colour.
int LoadRulesBoard(const Position& position, int colour) {
  board.cells = CellsFromPosition(position, colour);
  return colour == Black ? 0 : 1;
}

// The same legal moves, and for each the same discs turned, as the rules find, for both colours to move,
// on every position of a few hundred random games.
TEST(MoveGenerationTest, AgreesWithTheRulesOnRandomPositions) {
  const std::vector<Position> positions = testing::PositionsOfRandomGames(200, 7);
  int compared = 0;
  for (const Position& position : positions) {
    for (const int colour : {Black, White}) {
      const int turn = LoadRulesBoard(position, colour);
      const Bits moves = LegalMoves(position.mover, position.opponent);
      for (int cell = 0; cell < 64; ++cell) {
        const Move move = MoveFromCell(cell);
        if (board.At(move.column, move.row) != Empty) continue;
        const bool legal = IsLegalMove(move.column, move.row, turn) != 0;
        ASSERT_EQ(legal, (moves >> cell & 1) != 0) << "cell " << cell;
        if (!legal) continue;
        const Board before = board;
        ExecuteMove(move.column, move.row, turn);
        board.At(move.column, move.row) = colour;
        const Position after = position.Played(cell, Flips(position.mover, position.opponent, cell));
        ASSERT_EQ(board.cells, CellsFromPosition(after.Passed(), colour)) << "cell " << cell;
        board = before;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 10000);
}

struct PerftCase {
  int depth;
  std::uint64_t count;
};

class PerftTest : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, CountsTheMoveSequencesFromTheStart) {
  EXPECT_EQ(Perft(kStartPosition, GetParam().depth), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(PublishedCounts, PerftTest,
                         ::testing::Values(PerftCase{1, 4}, PerftCase{2, 12}, PerftCase{3, 56},
                                           PerftCase{4, 244}, PerftCase{5, 1396}, PerftCase{6, 8200},
                                           PerftCase{7, 55092}, PerftCase{8, 390216}, PerftCase{9, 3005288}));

// The game's layout and the engine's sets of discs are one position seen two ways.
TEST(LayoutTest, CellsAndPositionsRoundTrip) {
  for (const Position& position : testing::PositionsOfRandomGames(5, 3)) {
    for (const int colour : {Black, White}) {
      EXPECT_EQ(PositionFromCells(CellsFromPosition(position, colour), colour), position);
    }
  }
  Cells cells{};
  cells[2 * 8 + 5] = White;  // column c, row 6
  EXPECT_EQ(PositionFromCells(cells, Black).opponent, BitAt(2, 5));
  EXPECT_EQ(CellFromMove(Move{2, 5}), 5 * 8 + 2);
  EXPECT_EQ(CellFromMove(Move{}), -1);
}

}  // namespace
}  // namespace tavolen::engine
