// The position and the rules of Reversi: which placements are legal and which discs they turn over.
#pragma once

#include <array>
#include <cstdint>

namespace tavolen {

// The value of one cell. The other colour of a disc v is v % 2 + 1.
using CellState = std::int32_t;
enum : CellState { Empty = 0, Black = 1, White = 2 };

inline constexpr int kBoardSide = 8;
inline constexpr int kCellCount = kBoardSide * kBoardSide;

// Result: the colour that moves on turn number turn (Black on even turns, White on odd ones).
constexpr CellState ColourOfTurn(int turn) { return turn % 2 + 1; }

// Result: the other colour of a disc.
constexpr CellState OtherColour(CellState disc) { return disc % 2 + 1; }

// Result: 1 when (column, row) lies on the board, else 0.
constexpr int OnBoard(int column, int row) {
  return column >= 0 && column < kBoardSide && row >= 0 && row < kBoardSide;
}

// 64 cells stored column by column: cell (column, row) is element column * 8 + row.
struct Board {
  std::array<CellState, kCellCount> cells{};

  CellState& At(int column, int row) { return cells[static_cast<unsigned>(column * kBoardSide + row)]; }
  CellState At(int column, int row) const {
    return cells[static_cast<unsigned>(column * kBoardSide + row)];
  }
};

// The one position of the run.
extern Board board;

// Every cell Empty, then White on (3,3) and (4,4), Black on (3,4) and (4,3).
void ResetBoard();

// Result: 1 if a disc of the mover's colour (turn % 2 + 1) at the Empty cell (column, row) would
// outflank at least one line, else 0. Never writes the board.
int IsLegalMove(int column, int row, int turn);

// Turns over every line that a disc of the mover's colour at (column, row) outflanks; the cell itself is
// left for the caller to fill. Result: 1 if at least one line was turned over, else 0 (board untouched).
int ExecuteMove(int column, int row, int turn);

// Result: the number of cells holding this colour.
int CountDiscs(CellState colour);

}  // namespace tavolen
