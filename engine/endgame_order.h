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

// Result: the depth of the shallow search that orders the moves of a position with empties empty cells
// (at least kEvaluatedEmpties): deeper far from the end, where a better order saves the most.
int OrderingDepth(int empties);

// Result: the empty cells that lie in a quadrant holding an odd number of empty cells.
Bits OddQuadrants(Bits empty);

// Result: the ordering key of an endgame move, fewest replies first (a corner reply counting twice, an X
// cell beside an empty corner costing one more, each empty cell next to the mover's discs a quarter
// of one), then corners, then cells in odd quadrants; the replies are kept in the move.
int FastestFirstKey(ScoredMove* move, Bits odd);

}  // namespace tavolen::engine::endgame
