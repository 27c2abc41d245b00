// The exact endgame solver: the final disc difference with perfect play by both sides, by negamax
// alpha-beta with null windows. Moves that leave the opponent the fewest replies go first; near the end,
// moves into regions with an odd number of empty cells; the transposition table keeps bounds of
// positions with many empty cells.
#pragma once

#include "engine/hash_table.h"
#include "engine/move_list.h"
#include "engine/search_control.h"

namespace tavolen::engine {

struct Solution {
  int move = -1;       // the best move's cell; -1 when the mover must pass or the game is over
  int score = 0;       // the final disc difference for the mover
  bool exact = false;  // false when the search was ended early; the move is then the best found so far
};

class EndgameSolver {
 public:
  // table keeps the solver's bounds; orderingTable the shallow searches' that order its moves.
  EndgameSolver(HashTable& table, HashTable& orderingTable, SearchControl& control)
      : table_(table), orderingTable_(orderingTable), control_(control) {}

  // Result: the exact score and a best move of position. winLossDrawOnly: only the sign of the score is
  // sought (the score is then -1, 0 or 1). preferred: a move tried first (-1: none).
  Solution SolveRoot(const Position& position, bool winLossDrawOnly, int preferred);

  // Result: the final disc difference of position for its mover within (alpha, beta), fail-soft.
  int Solve(const Position& position, int alpha, int beta);

 private:
  Solution SolveFromRoot(const Position& position, bool winLossDrawOnly, int preferred);
  Solution SolveWindow(MoveList* list, int alpha, int beta);
  void OrderBySearch(MoveList* list, int depth);
  int SolveSorted(const Position& position, Bits moves, int alpha, int beta);
  int SolveShallow(const Position& position, int alpha, int beta);
  int SolveLastEmpty(const Position& position);
  int SolveLastTwo(const Position& position, int alpha, int beta);
  int SolvePassed(const Position& position, int alpha, int beta);

  HashTable& table_;
  HashTable& orderingTable_;
  SearchControl& control_;
};

}  // namespace tavolen::engine
