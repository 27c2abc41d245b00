#include "rules/board.h"

#include "rules/candidates.h"

namespace tavolen {

Board board;
CandidateList candidates;

namespace {

// The rules read and turn discs on this copy; ExecuteMove stores it back after every line it turns.
Board workBoard;

struct Direction {
  int column;
  int row;
};

// Row step in the outer order, column step in the inner one.
constexpr std::array<Direction, 8> kDirections{{
    {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

void LoadWorkBoard() { workBoard = board; }

void StoreWorkBoard() { board = workBoard; }

// Result: the opponent colour on the neighbour in this direction, or Empty when the direction is skipped
// (neighbour off the board, Empty, or the mover's own disc).
CellState OpponentNeighbour(int column, int row, Direction step, CellState mover) {
  const int nextColumn = column + step.column;
  const int nextRow = row + step.row;
  if (!OnBoard(nextColumn, nextRow)) return Empty;
  const CellState neighbour = workBoard.At(nextColumn, nextRow);
  return neighbour == mover ? Empty : neighbour;
}

// Result: 1 when the run of discs e that starts at the neighbour ends in a disc of another colour before
// the edge or an Empty cell, else 0. Bounds are tested before a cell is read.
int ScanDirection(int column, int row, Direction step, CellState e) {
  for (int c = column + step.column, r = row + step.row; OnBoard(c, r); c += step.column, r += step.row) {
    const CellState cell = workBoard.At(c, r);
    if (cell == Empty) return 0;
    if (cell != e) return 1;
  }
  return 0;
}

// Turns the run of discs e from the neighbour up to the mover's disc, then stores the work board.
void FlipDirection(int column, int row, Direction step, CellState e) {
  for (int c = column + step.column, r = row + step.row; workBoard.At(c, r) == e;
       c += step.column, r += step.row) {
    workBoard.At(c, r) = OtherColour(e);
  }
  StoreWorkBoard();
}

}  // namespace

void ResetBoard() {
  board.cells.fill(Empty);
  board.At(3, 3) = White;
  board.At(4, 4) = White;
  board.At(3, 4) = Black;
  board.At(4, 3) = Black;
}

int IsLegalMove(int column, int row, int turn) {
  LoadWorkBoard();
  const CellState mover = ColourOfTurn(turn);
  int legal = 0;
  for (const Direction step : kDirections) {
    const CellState e = OpponentNeighbour(column, row, step, mover);
    if (e != Empty && ScanDirection(column, row, step, e) != 0) legal = 1;
  }
  return legal;
}

int ExecuteMove(int column, int row, int turn) {
  LoadWorkBoard();
  const CellState mover = ColourOfTurn(turn);
  int turned = 0;
  for (const Direction step : kDirections) {
    const CellState e = OpponentNeighbour(column, row, step, mover);
    if (e == Empty || ScanDirection(column, row, step, e) == 0) continue;
    FlipDirection(column, row, step, e);
    turned = 1;
  }
  return turned;
}

int CountDiscs(CellState colour) {
  int count = 0;
  for (const CellState cell : board.cells) count += cell == colour ? 1 : 0;
  return count;
}

void AppendCandidate(int column, int row) {
  if (candidates.count >= CandidateList::kCapacity) return;
  const auto index = static_cast<unsigned>(candidates.count);
  candidates.column[index] = column;
  candidates.row[index] = row;
  ++candidates.count;
}

void ClearCandidates() {
  candidates.column.fill(0);
  candidates.row.fill(0);
  candidates.count = 0;
}

}  // namespace tavolen
