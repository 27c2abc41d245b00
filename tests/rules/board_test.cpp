/*
 * Checks the starting position, the legal moves and the turning of discs on the one global board
 * that the rules work on. Each test sets that board up first, so none relies on what another left.
 * The table test asks IsLegalMove before it calls ExecuteMove, because the second changes the
 * board, and compares all cells after each call. Turn 2 moves black and turn 3 moves white.
 */
#include "rules/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace tavolen {
namespace {

struct Disc {
  int column;
  int row;
  CellState colour;
};

// The defaulted comparison lets whole move lists be compared with EXPECT_EQ.
struct Cell {
  int column;
  int row;
  bool operator==(const Cell&) const = default;
};

// Scans column by column, so expected lists must be sorted by column and then by row. Occupied
// cells are skipped before IsLegalMove is asked.
std::vector<Cell> LegalMoves(int turn) {
  std::vector<Cell> moves;
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      if (board.At(column, row) == Empty && IsLegalMove(column, row, turn) != 0) moves.push_back({column, row});
    }
  }
  return moves;
}

TEST(ResetBoardTest, PlacesTheFourCentreDiscsOnAnEmptyBoard) {
  // Filling the board with discs first shows whether ResetBoard clears the other 60 cells.
  board.cells.fill(Black);
  ResetBoard();
  EXPECT_EQ(board.At(3, 3), White);
  EXPECT_EQ(board.At(4, 4), White);
  EXPECT_EQ(board.At(3, 4), Black);
  EXPECT_EQ(board.At(4, 3), Black);
  EXPECT_EQ(CountDiscs(Empty), 60);
  // Column-major storage: (3, 4) is element 3 * 8 + 4.
  EXPECT_EQ(board.cells[28], Black);
  EXPECT_EQ(board.cells[35], Black);
}

TEST(LegalMovesTest, OpeningMovesForBothColours) {
  ResetBoard();
  // Black may play (2, 3) because the white disc at (3, 3) then lies between it and the black one
  // at (4, 3).
  EXPECT_EQ(LegalMoves(2), (std::vector<Cell>{{2, 3}, {3, 2}, {4, 5}, {5, 4}}));
  EXPECT_EQ(LegalMoves(3), (std::vector<Cell>{{2, 4}, {3, 5}, {4, 2}, {5, 3}}));
}

// One placement on a prepared board: whether it is legal and exactly which discs it turns over.
struct MoveCase {
  std::string name;
  std::vector<Disc> discs;
  Cell move;
  int turn;
  std::vector<Cell> flipped;  // empty: the move is not legal
};

class MoveTableTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTableTest, LegalityAndFlipsMatch) {
  const MoveCase& c = GetParam();
  // Starts from a default board and not from ResetBoard, whose centre discs would join the lines
  // of the cases.
  board = Board{};
  for (const Disc& disc : c.discs) board.At(disc.column, disc.row) = disc.colour;
  const Board before = board;
  // A move is legal exactly when it turns at least one disc.
  const int expectLegal = c.flipped.empty() ? 0 : 1;

  EXPECT_EQ(IsLegalMove(c.move.column, c.move.row, c.turn), expectLegal);
  EXPECT_EQ(board.cells, before.cells) << "IsLegalMove wrote the board";

  EXPECT_EQ(ExecuteMove(c.move.column, c.move.row, c.turn), expectLegal);
  // Comparing the whole board also catches a disc turned by mistake. For an illegal move the list
  // is empty, so nothing may change.
  Board expected = before;
  for (const Cell& cell : c.flipped) expected.At(cell.column, cell.row) = ColourOfTurn(c.turn);
  EXPECT_EQ(board.cells, expected.cells);
  EXPECT_EQ(board.At(c.move.column, c.move.row), Empty) << "the mover's own disc is the caller's to place";
}

std::vector<Disc> Opening() { return {{3, 3, White}, {4, 4, White}, {3, 4, Black}, {4, 3, Black}}; }

// Whites up to the edge, with no black disc to close the line.
std::vector<Disc> Row0WhitesFrom1To7() {
  std::vector<Disc> discs;
  for (int column = 1; column < 8; ++column) discs.push_back({column, 0, White});
  return discs;
}

// Cells are stored column by column, which the two wrap cases use. From (0, 5), element 5, the
// whites are elements 6 and 7, and element 8 is the black disc at (1, 0): a walk by element number
// alone would wrongly close the line. The other case does the same backwards, from element 10 down
// to 7. In SomeDirectionsOnly white turns (4, 3), closed by (4, 4), while the lines through (5, 3)
// and (3, 2) end on empty cells.
INSTANTIATE_TEST_SUITE_P(
    Positions, MoveTableTest,
    ::testing::Values(
        MoveCase{"OpeningBlackTurnsOneDisc", Opening(), {2, 3}, 2, {{3, 3}}},
        MoveCase{"OpeningWhiteTurnsOneDisc", Opening(), {4, 2}, 3, {{4, 3}}},
        MoveCase{"LineToTheEdgeIsNotOutflanked", Row0WhitesFrom1To7(), {0, 0}, 2, {}},
        MoveCase{"NeighbourThenEmptyIsNotOutflanked", {{1, 1, White}, {3, 3, Black}}, {0, 0}, 2, {}},
        MoveCase{"OwnNeighbourIsNotALine", {{1, 0, Black}, {2, 0, White}, {3, 0, Black}}, {0, 0}, 2, {}},
        MoveCase{"MixedDiagonalTurnsOnlyUpToTheNearestOwnDisc",
                 {{1, 1, White}, {2, 2, Black}, {3, 3, White}, {4, 4, Black}},
                 {0, 0},
                 2,
                 {{1, 1}}},
        MoveCase{"WalkDoesNotWrapIntoTheNextColumn", {{0, 6, White}, {0, 7, White}, {1, 0, Black}}, {0, 5}, 2, {}},
        MoveCase{"WalkDoesNotWrapIntoThePreviousColumn", {{1, 1, White}, {1, 0, White}, {0, 7, Black}}, {1, 2}, 2, {}},
        MoveCase{"LongestLineAcrossTheBoard",
                 {{0, 0, Black}, {1, 0, White}, {2, 0, White}, {3, 0, White}, {4, 0, White}, {5, 0, White},
                  {6, 0, White}},
                 {7, 0},
                 2,
                 {{6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        MoveCase{"EveryDirectionAtOnce",
                 {{2, 2, White}, {3, 2, White}, {4, 2, White}, {2, 3, White}, {4, 3, White}, {2, 4, White},
                  {3, 4, White}, {4, 4, White}, {1, 1, Black}, {3, 1, Black}, {5, 1, Black}, {1, 3, Black},
                  {5, 3, Black}, {1, 5, Black}, {3, 5, Black}, {5, 5, Black}},
                 {3, 3},
                 2,
                 {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
        MoveCase{"SomeDirectionsOnly",
                 {{4, 3, Black}, {4, 4, White}, {5, 3, Black}, {6, 4, Black}, {3, 2, Black}},
                 {4, 2},
                 3,
                 {{4, 3}}},
        MoveCase{"CornerSkipsDirectionsOffTheBoard",
                 {{6, 6, White}, {5, 5, White}, {4, 4, Black}, {6, 7, White}},
                 {7, 7},
                 2,
                 {{6, 6}, {5, 5}}},
        MoveCase{"WhiteMoverTurnsBlackDiscs", {{7, 1, Black}, {7, 2, Black}, {7, 3, White}}, {7, 0}, 3,
                 {{7, 1}, {7, 2}}},
        MoveCase{"NothingOutflankedOnAnEmptyBoard", {}, {4, 4}, 2, {}}),
    [](const ::testing::TestParamInfo<MoveCase>& p) { return p.param.name; });

}  // namespace
}  // namespace tavolen
