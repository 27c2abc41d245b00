// The search before the endgame: negamax alpha-beta with a principal-variation window, the transposition
// table's move tried first and the rest ordered by mobility, scores from the static evaluation. A
// selective search also cuts a node where a shallow search predicts, with enough confidence, a score
// beyond the window (selective_cuts.h); its scores are then no longer exact bounds, so no solve uses it.
#pragma once

#include "engine/cpu_paths.h"
#include "engine/evaluation.h"
#include "engine/hash_table.h"
#include "engine/move_list.h"
#include "engine/search_control.h"

namespace tavolen::engine {

// A finished game scores far beyond any evaluation: its disc difference plus this, with the sign of it.
inline constexpr int kWinMargin = 6400;
inline constexpr int kInfinity = 32000;

// Result: the search's score of a finished game with this final disc difference for the mover.
int TerminalScore(int discDifference);

class MidgameSearch {
 public:
  // evaluate scores the positions where the search stops; selective makes the search cut as above.
  MidgameSearch(HashTable& table, SearchControl& control, Evaluator evaluate = &Evaluate,
                bool selective = false)
      : table_(table),
        control_(control),
        evaluate_(evaluate),
        selective_(selective),
        fastPath_(ChosenPaths().recursions) {}

  // Searches every root move of list (ordered, best guess first) to depth; reorders the list best-first
  // as far as the search tells. Result: the best move's score; meaningless once the control has aborted.
  int SearchRoot(MoveList* list, int depth, int alpha, int beta);

  // Result: the negamax score of position searched to depth within (alpha, beta), fail-soft.
  int Search(const Position& position, int depth, int alpha, int beta);

  // Tests and benchmarks: the search runs on the plain path from now on, whatever the processor has.
  void UsePlainPath() { fastPath_ = false; }

 private:
  // The search below the root, built for each path of recursion_paths.h (midgame_recursion.h).
  template <class Path>
  class Recursion;

  HashTable& table_;
  SearchControl& control_;
  Evaluator evaluate_;
  bool selective_;
  bool fastPath_;  // the recursion built for the processor's own instructions runs
};

}  // namespace tavolen::engine
