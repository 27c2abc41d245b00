// tavolen-engine --solve: the exact result of every position of a file, one line each.
#pragma once

#include <istream>
#include <ostream>

namespace tavolen::engine::cli {

// Longest line kept from a --solve file; a longer line is still one line (its rest dropped).
inline constexpr std::size_t kSolveLineCap = 1024;

// Solves each position read from in, printing "LINE MOVE SCORE NODES SECONDS" for it on out: the line
// number, the best move (pass when the side to move has none), the final disc difference for the side
// to move with perfect play, the nodes searched and the seconds taken. Bad lines are reported on errors
// with their number. Each position is solved on `threads` threads. Result: 0 when every line was read, 1
// when some were bad.
int SolveStream(std::istream& in, std::ostream& out, std::ostream& errors, int threads = 1);

}  // namespace tavolen::engine::cli
