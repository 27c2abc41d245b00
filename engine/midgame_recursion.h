// The midgame search's recursion below the root, written once and built for both paths of
// recursion_paths.h: midgame_recursion.cpp is compiled once as it is and once with TAVOLEN_FAST_PATH.
#pragma once

#include "engine/midgame.h"
#include "engine/recursion_paths.h"

namespace tavolen::engine {

// The search on one thread, on the search's table, control and evaluation. Every member but the
// constructor is defined out of the class, in exactly one source file of each path (the constructor is
// instantiated there too), so that each path's code is built for its own instructions only.
template <class Path>
class MidgameSearch::Recursion {
 public:
  explicit Recursion(MidgameSearch& search)
      : table_(search.table_),
        control_(search.control_),
        evaluate_(search.evaluate_),
        selective_(search.selective_) {}

  // As MidgameSearch::Search.
  int Search(const Position& position, int depth, int alpha, int beta);

 private:
  int SearchMoves(const Position& position, Bits moves, int depth, int alpha, int beta);
  int SearchNoMoves(const Position& position, int depth, int alpha, int beta);
  // Result: true and *score set to the bound passed when a shallow search predicts the score of position
  // searched to depth beyond (alpha, beta).
  bool CutsOff(const Position& position, int depth, int alpha, int beta, int* score);

  HashTable& table_;
  SearchControl& control_;
  Evaluator evaluate_;
  bool selective_;
};

// Each path's members are instantiated in its own source file only.
extern template class MidgameSearch::Recursion<PlainPath>;
extern template class MidgameSearch::Recursion<FastPath>;

}  // namespace tavolen::engine
