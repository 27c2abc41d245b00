// Positions for the benchmarks: the cells of a board by kind, a small deterministic random source, and a
// typical mid-game position reached by legal moves from the start.
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"

namespace tavolen::bench {

struct Cell {
  int column = 0;
  int row = 0;
};

using CellList = std::array<Cell, kCellCount>;

// Writes the Empty cells of the board into cells, in column order. Result: how many there are.
int ListEmptyCells(CellList& cells);

// Writes the cells where the side to move on this turn number may play into cells, in column order.
// Result: how many there are.
int ListLegalCells(int turn, CellList& cells);

// A fixed-seed pseudo-random source (xorshift32), so that every run plays the same games.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
  // Result: the next 32-bit value.
  std::uint32_t Next();
  // Result: a value from 0 to count - 1 (count at least 1).
  int Below(int count);

 private:
  std::uint32_t state_;
};

struct MidGame {
  Board position;
  int turn = 2;  // the TurnCounter with which the side to move plays
};

// Plays 24 pseudo-random legal moves (passing where a side must) from the initial position and returns
// the result; the board is left holding it.
MidGame MakeMidGame();

// Plays one legal move (turning the outflanked lines and placing the disc). Result: 1 when it was legal.
int PlayMove(Cell cell, int turn);

}  // namespace tavolen::bench
