/*
 * Converts between the game's cells, stored column by column, and the engine's bits, numbered row
 * by row. Column 2, row 3 is cells[19] in the game but cell 26 in the engine, so an index must
 * never pass from one side to the other unconverted.
 */
#include "engine/layout.h"

namespace tavolen::engine {

Position PositionFromCells(const Cells& cells, int mover) {
  Position position;
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      const int cell = cells[static_cast<unsigned>(column * 8 + row)];
      if (cell == mover) position.mover |= BitAt(column, row);
      // A value other than 0, 1 or 2 sets no opponent bit.
      if (cell != 0 && cell != mover && (cell == 1 || cell == 2)) position.opponent |= BitAt(column, row);
    }
  }
  return position;
}

Cells CellsFromPosition(const Position& position, int mover) {
  Cells cells{};
  const int opponent = mover == 1 ? 2 : 1;
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      const Bits bit = BitAt(column, row);
      const int value = (position.mover & bit) ? mover : (position.opponent & bit) ? opponent : 0;
      cells[static_cast<unsigned>(column * 8 + row)] = value;
    }
  }
  return cells;
}

Move MoveFromCell(int cell) {
  if (cell < 0) return Move{};
  return Move{cell % 8, cell / 8};
}

int CellFromMove(Move move) {
  // Without the range check, column 8 of row 0 would become cell 8, which is column 0 of row 1.
  if (move.column < 0 || move.column > 7 || move.row < 0 || move.row > 7) return -1;
  return move.row * 8 + move.column;
}

}  // namespace tavolen::engine
