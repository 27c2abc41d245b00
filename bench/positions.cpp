/*
 * Lists cells of the shared board and plays seeded games on it. The list functions return how many
 * entries they wrote, and Random::Below picks an index under that count, so the scan order helps
 * decide which game a seed yields.
 */
#include "bench/positions.h"

namespace tavolen::bench {

int ListEmptyCells(CellList& cells) {
  int count = 0;
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      if (board.At(column, row) == Empty) cells[static_cast<unsigned>(count++)] = Cell{column, row};
    }
  }
  return count;
}

int ListLegalCells(int turn, CellList& cells) {
  int count = 0;
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      if (board.At(column, row) != Empty || IsLegalMove(column, row, turn) == 0) continue;
      cells[static_cast<unsigned>(count++)] = Cell{column, row};
    }
  }
  return count;
}

std::uint32_t Random::Next() {
  // A state of 0 would stay 0 for ever, which is why the constructor turns seed 0 into 1.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

int Random::Below(int count) {
  return static_cast<int>(Next() % static_cast<std::uint32_t>(count));
}

int PlayMove(Cell cell, int turn) {
  if (board.At(cell.column, cell.row) != Empty || ExecuteMove(cell.column, cell.row, turn) == 0) return 0;
  board.At(cell.column, cell.row) = ColourOfTurn(turn);
  return 1;
}

MidGame MakeMidGame() {
  constexpr int kMovesPlayed = 24;
  ResetBoard();
  Random random(20240601);
  CellList legal{};
  int turn = 2;
  for (int played = 0; played < kMovesPlayed;) {
    const int count = ListLegalCells(turn, legal);
    if (count == 0) {
      if (ListLegalCells(turn + 1, legal) == 0) break;
      // A pass advances turn but not played, so 24 moves with one pass among them end at turn 27.
      ++turn;
      continue;
    }
    PlayMove(legal[static_cast<unsigned>(random.Below(count))], turn);
    ++turn;
    ++played;
  }
  return MidGame{board, turn};
}

}  // namespace tavolen::bench
