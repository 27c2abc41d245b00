// How the endgame solver orders its moves, and from how many empty cells on it does what.
#pragma once

#include "engine/move_list.h"

namespace tavolen::engine::endgame {

// Positions with at most this many empty cells are solved by the parity order alone, without move lists.
inline constexpr int kFewEmpties = 4;
// Positions with at least this many empty cells order their moves fastest first; below it, by parity.
inline constexpr int kSortedEmpties = 6;
// Positions with at least this many empty cells keep their bounds in the table.
inline constexpr int kHashedEmpties = 6;
// Positions with at least this many empty cells look up their children in the table before searching.
inline constexpr int kChildCutEmpties = 7;
// Positions with at least this many empty cells share their later moves with waiting threads.
inline constexpr int kSplitEmpties = 12;
// Positions with at least this many empty cells order their moves by a shallow search as well.
inline constexpr int kEvaluatedEmpties = 14;

// The shallow search looks one move ahead at kEvaluatedEmpties empty cells, one more for every two
// empty cells beyond, up to this many (from 22 empty cells on): five rather than four saves a twentieth
// of the nodes at 20 to 24 empty cells and more than a quarter at 27 and 28.
inline constexpr int kDeepestOrdering = 5;

// Result: the depth of the shallow search that orders the moves of a position with empties empty cells
// (at least kEvaluatedEmpties): deeper far from the end, where a better order saves the most.
constexpr int OrderingDepth(int empties) {
  const int depth = 1 + (empties - kEvaluatedEmpties) / 2;
  return depth < kDeepestOrdering ? depth : kDeepestOrdering;
}

// Result: the empty cells that lie in a quadrant holding an odd number of empty cells.
constexpr Bits OddQuadrants(Bits empty) {
  // Folds each 4 x 4 quadrant onto its top left cell: cells a1, e1, a5 and e5 end up holding the parity of
  // their quadrant's empty cells; each of these bits then spreads over its quadrant.
  Bits folded = empty ^ (empty >> 8);
  folded ^= folded >> 16;
  folded ^= folded >> 1;
  folded ^= folded >> 2;
  return (folded & 0x0000001100000011ULL) * 0x000000000f0f0f0fULL & empty;
}

}  // namespace tavolen::engine::endgame
