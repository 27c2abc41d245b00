// A second, plain endgame solver that shares no code with the engine: its own move generation (one
// direction at a time, cell by cell) and a negamax with alpha-beta, moves ordered by the opponent's
// replies, nothing else. Slow, and so only for checking the results of the endgame set once.
#pragma once

#include <cstdint>

namespace tavolen::bench {

// Result: the final disc difference for the side to move (own's discs against other's, both as sets of
// cells row * 8 + column) with perfect play by both, the empty cells of a finished game to the winner,
// when it lies inside (alpha, beta); else a bound beyond the window on the side where it lies. A window
// (s - 1, s + 1) checks a claimed score s in a fraction of the time of the whole range (-65, 65).
int PlainSolve(std::uint64_t own, std::uint64_t other, int alpha, int beta);

}  // namespace tavolen::bench
