#include "app/move_history.h"

namespace tavolen {

void MoveHistory::Clear() {
  count_ = 0;
  played_ = 0;
}

void MoveHistory::Add(const Situation& before, CellPosition cell) {
  if (played_ == kCapacity) return;
  moves_[static_cast<unsigned>(played_)] = PlayedMove{before, cell};
  count_ = ++played_;
}

const Situation& MoveHistory::TakeBack() {
  return moves_[static_cast<unsigned>(--played_)].before;
}

const PlayedMove& MoveHistory::PlayAgain() {
  return moves_[static_cast<unsigned>(played_++)];
}

Situation After(const PlayedMove& move) {
  // The rules work on the one Board of the run: the move is played there and the board given back.
  const Board kept = board;
  board = move.before.board;
  ExecuteMove(move.cell.column, move.cell.row, move.before.turnCounter);
  board.At(move.cell.column, move.cell.row) = ColourOfTurn(move.before.turnCounter);
  Situation after{board, move.before.turnCounter + 1, move.cell};
  board = kept;
  return after;
}

}  // namespace tavolen
