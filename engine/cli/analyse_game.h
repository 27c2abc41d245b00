// tavolen-engine --analyse: the value of every move of a game's record beside the best move's, by the
// values behind the game's hint (engine/move_values.h), with the moves that lost the most.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "engine/cli/game_record.h"
#include "engine/move_values.h"

namespace tavolen::engine::cli {

// A move of the record against the best one of its position.
struct MoveAnalysis {
  int number = 0;    // 1 for the game's first move
  int colour = 1;    // who played it: 1 Black, 2 White
  MoveValue played;  // the move played with its value
  MoveValue best;    // the best move with its value
  int lost = 0;      // best.value - played.value (0 when the move played is a best one)
};

// Result: the analysis of the move, valued until the deadline (or until every value is exact).
MoveAnalysis AnalyseMove(MoveValuer& valuer, const RecordedMove& move, int number,
                         Clock::time_point deadline);

// Result: the output line of an analysed move.
std::string MoveLine(const MoveAnalysis& analysis);

// Reads a record from in and prints the analysis of each of its moves on out as it is found, each move
// valued for at most perMove, on `threads` threads; then how the game stands at its end and the moves
// that lost the most. Result: 0, or 1 with the fault on errors when the record is bad.
int AnalyseGame(std::istream& in, std::ostream& out, std::ostream& errors, Clock::duration perMove,
                int threads);

}  // namespace tavolen::engine::cli
