// tavolen-engine --solve: the exact result of every position of a file, one line each.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace tavolen::engine::cli {

// Longest line kept from a --solve file; a longer line is still one line (its rest dropped).
inline constexpr std::size_t kSolveLineCap = 1024;

// Solves each position read from in, printing "LINE MOVE SCORE NODES SECONDS" for it on out: the line
// number, the best move (pass when the side to move has none), the final disc difference for the side
// to move with perfect play, the nodes searched and the seconds taken. A solve given `seconds` (0: no
// limit) stops when they have passed: its line then gives what it proved of the score (ScoreText) and
// the best move found so far, and ends in " stopped". Bad lines are reported on errors with their
// number. Each position is solved on `threads` threads. Result: 0 when every line was read, 1 when some
// were bad.
int SolveStream(std::istream& in, std::ostream& out, std::ostream& errors, int threads = 1,
                double seconds = 0);

// Result: what a solve proved of a score lower <= score <= upper, as a line of SolveStream gives it:
// "+6" when the bounds meet, "win" (at least +2), "loss" (at most -2), ">=+10", "<=-4", "+2..+20" or
// "unknown" when nothing is proved.
std::string ScoreText(int lower, int upper);

}  // namespace tavolen::engine::cli
