// tavolen-engine's NBoard session, as the Othello engine GUIs speak it: the game the GUI sets or plays
// move by move, and the engine's values of the moves for go, hint and analyze. Every answer is a line
// of its own, written and flushed as soon as it is known, so that the status lines show while the engine
// thinks. Commands are done one after another, so a pong comes after everything asked before its ping.
// Input is untrusted: a bad line gets a status line saying why, and the session goes on.
//
// The search depth (set depth N, 1 to 60): each move's value is deepened until it looks N moves ahead
// or is proved exact, whichever comes first, or until kLongestThink has passed. Near the end, where the
// values are proved after a shallow ordering search, a depth beyond that search asks for exact values.
// Evaluations are in discs for the side to move.
#pragma once

#include <chrono>
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cli/ggf.h"
#include "engine/move_values.h"

namespace tavolen::engine::cli {

// Longest input line kept (a whole game fits well within it); a longer one is refused.
inline constexpr std::size_t kNboardLineCap = 16384;
// The longest search for one position, whatever the depth asked; the values stand as far as they got.
inline constexpr std::chrono::seconds kLongestThink{20};
inline constexpr int kDefaultDepth = 12;

// Result: 1 when line opens an NBoard session (its first word is "nboard"), else 0.
int OpensNboard(std::string_view line);

class NboardSession {
 public:
  // threads: the searches' threads.
  explicit NboardSession(int threads);

  // Handles one input line, writing its answers to out; cut tells that the line was longer than
  // kNboardLineCap and only its start is given (the line is then refused).
  void HandleLine(std::string_view line, bool cut, std::ostream& out);

  // The game so far: its first board, then the board after each move.
  const std::vector<GameState>& States() const { return states_; }
  // Result: the search depth set.
  int Depth() const { return depth_; }

 private:
  void Dispatch(const std::vector<std::string>& words, std::string_view line, std::ostream& out);
  void Set(const std::vector<std::string>& words, std::string_view line, std::ostream& out);
  void Move(const std::vector<std::string>& words, std::ostream& out);
  void Go(std::ostream& out);
  void Hint(const std::vector<std::string>& words, std::ostream& out);
  void Analyze(std::ostream& out);
  // Result: the values of position's moves to the depth set, reporting progress on out.
  MoveValues ValuesOf(const Position& position, std::ostream& out);
  // Result: the value of position for its mover in discs, to the depth set (passes and ends included).
  int ValueOfPosition(const GameState& state, std::ostream& out);
  // Result: the index in values of the move go plays: the best, a proved draw lowered by the contempt.
  int ChosenMove(const MoveValues& values) const;

  MoveValuer valuer_;
  std::vector<GameState> states_{GameState{}};
  int depth_ = kDefaultDepth;
  int contempt_ = 0;  // hundredths of a disc that a draw is worth less to the engine
};

// Answers the NBoard commands read from in on out until the end of input, the first line (which opened
// the session) already read (firstCut: it was longer than kNboardLineCap). Result: 0.
int RunNboard(std::string_view firstLine, bool firstCut, std::istream& in, std::ostream& out, int threads);

}  // namespace tavolen::engine::cli
