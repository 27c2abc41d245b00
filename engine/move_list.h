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

// Result: the ordering key of a move by mobility: the fewer replies the opponent has and the fewer empty
// cells next to the mover's discs the better; corners first, X cells beside empty corners last.
int MobilityKey(const ScoredMove& move);

// Sorts the list by key, highest first (a stable insertion sort: lists are short).
void SortMoves(MoveList* list);

// Moves the entry of cell, if listed, to the front.
void PutFirst(MoveList* list, int cell);

}  // namespace tavolen::engine
