// Discs that can never be turned over again, found from the outside in: a disc is stable when along each
// of its four lines the line is full, or a neighbour on it is the board's edge or a stable disc of its
// colour. The result is a safe underestimate.
#pragma once

#include "engine/bitboard.h"

namespace tavolen::engine {

// Result: the cells of rows, columns and diagonals (in both directions) that are completely filled, one
// set per line kind: [0] rows, [1] columns, [2] down-right diagonals, [3] down-left diagonals.
struct FullLines {
  Bits line[4];
};
FullLines FindFullLines(Bits filled);

// Result: the discs of own that are stable, given the filled lines of the position.
Bits StableDiscs(Bits own, const FullLines& full);

}  // namespace tavolen::engine
