// The legal moves of a position with the child positions they lead to, sorted best-first by a key.
#pragma once

#include "engine/position.h"

namespace tavolen::engine {

struct ScoredMove {
  int cell;
  Position child;
  int key;
  Bits replies;  // the child's legal moves, where the ordering has counted them (else 0)
};

struct MoveList {
  ScoredMove move[64];
  int count = 0;
};

// Fills list with every legal move of position (moves, its legal moves, non-empty), unsorted, keys 0.
// Inline, so that the solver's recursion built for the processor's own instructions lists its moves
// with them.
inline void ListMoves(const Position& position, Bits moves, MoveList* list) {
  list->count = 0;
  for (; moves != 0; moves &= moves - 1) {
    const int cell = LowestCell(moves);
    const Bits flips = Flips(position.mover, position.opponent, cell);
    list->move[list->count++] = ScoredMove{cell, position.Played(cell, flips), 0, 0};
  }
}

// X cells (diagonally inside a corner).
inline constexpr Bits kXCellsOfCorners = BitAt(1, 1) | BitAt(6, 1) | BitAt(1, 6) | BitAt(6, 6);

// Result: the corner next to an X cell.
constexpr Bits CornerOfXCell(int cell) {
  const int column = cell % 8 < 4 ? 0 : 7;
  const int row = cell / 8 < 4 ? 0 : 7;
  return BitAt(column, row);
}

// Result: the ordering key of a move by mobility, replies being the child's legal moves: the fewer
// replies the opponent has and the fewer empty cells next to the mover's discs the better; corners first,
// X cells beside empty corners last. Inline, as ListMoves.
inline int MobilityKeyOf(const ScoredMove& move, Bits replies) {
  const Position& child = move.child;
  const Bits cellBit = Bits{1} << move.cell;
  int key = -16 * Count(replies);
  key -= 2 * Count(Neighbours(child.opponent, child.Empty()));
  if (cellBit & kCorners) key += 64;
  if ((cellBit & kXCellsOfCorners) && (CornerOfXCell(move.cell) & child.Empty())) key -= 48;
  return key;
}

// Result: as MobilityKeyOf, the replies listed here.
inline int MobilityKey(const ScoredMove& move) {
  return MobilityKeyOf(move, LegalMoves(move.child.mover, move.child.opponent));
}

// Sorts the list by key, highest first (a stable insertion sort: lists are short).
void SortMoves(MoveList* list);

// Moves the entry of highest key from index first on (the earliest of equal keys) to index first, those
// between one place down: called for each index in turn, it orders the list as SortMoves would, and a
// search that is cut off after a move or two pays only for the moves it takes.
void BringBestForward(MoveList* list, int first);

// Moves the entry of cell, if listed, to the front.
void PutFirst(MoveList* list, int cell);

}  // namespace tavolen::engine
