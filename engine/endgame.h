// The exact endgame solver: the final disc difference with perfect play by both sides, by negamax
// alpha-beta with null windows. Far from the end, moves are ordered by a shallow search; in the middle,
// fastest first (the moves that leave the opponent the fewest replies); over the last few empty cells,
// by the parity of the board's quadrants alone, without move lists. The transposition table keeps
// bounds and best moves of positions with many empty cells. Several solvers, one a thread, may share the
// tables and a split pool: far from the end, once a node's first move is searched, its other moves are
// shared out between the threads that wait (young brothers wait). Below the root the search runs the
// recursion built for the processor's own instructions where it has them (endgame_recursion.h).
#pragma once

#include <mutex>

#include "engine/cpu_paths.h"
#include "engine/evaluation.h"
#include "engine/hash_table.h"
#include "engine/move_list.h"
#include "engine/search_control.h"
#include "engine/split_pool.h"

namespace tavolen::engine {

struct Solution {
  int move = -1;       // the best move's cell; -1 when the mover must pass or the game is over
  int score = 0;       // the final disc difference for the mover
  bool exact = false;  // false when the search was ended early; the move is then the best found so far
  int lower = -64;     // what the search proved of the score (equal to it when exact): lower <= score
  int upper = 64;      // <= upper
};

class EndgameSolver {
 public:
  // table keeps the solver's bounds; orderingTable the shallow searches' that order its moves and guess
  // the score, which score their leaves by ordering (the evaluation of the midgame search that shares
  // orderingTable, so that the table's entries mean the same to both).
  EndgameSolver(HashTable& table, HashTable& orderingTable, SearchControl& control,
                Evaluator ordering = &Evaluate)
      : table_(table),
        orderingTable_(orderingTable),
        control_(control),
        ordering_(ordering),
        fastPath_(ChosenPaths().recursions) {}

  // Result: the exact score and a best move of position. winLossDrawOnly: only the sign of the score is
  // sought (the score is then -1, 0 or 1). preferred: a move tried first (-1: none).
  Solution SolveRoot(const Position& position, bool winLossDrawOnly, int preferred);

  // Result: the final disc difference of position for its mover within (alpha, beta), fail-soft.
  int Solve(const Position& position, int alpha, int beta);

  // Shares nodes' moves with the other solvers of pool (nullptr: none, the default).
  void JoinPool(SplitPool* pool) { pool_ = pool; }
  // A helper thread's loop: searches the moves of the pool's split points until the pool quits.
  void Serve();
  // Tests: from now on the solver gives up every move it takes at a split point without a score, as a
  // thread that was stopped there does (set under the pool's lock, or before the solver serves).
  void GiveUpSharedMoves() { givesUpSharedMoves_ = true; }
  // Tests and benchmarks: the solver searches on the plain path from now on, whatever the processor has.
  void UsePlainPath() { fastPath_ = false; }
  // Result: the name of the instructions the solver's recursion is built for ("plain x86-64" or those
  // that cpu_paths.h names).
  const char* PathName() const;

 private:
  // A score with the move that reaches it (-1: none yet).
  struct BestMove {
    int score = -65;
    int move = -1;
  };
  // The search below the root, built for each path of cpu_paths.h (endgame_recursion.h).
  template <class Path>
  class Recursion;

  // The root (endgame.cpp).
  Solution SolveFromRoot(const Position& position, bool winLossDrawOnly, int preferred);
  Solution SolveExact(MoveList* list, int empties, const Solution& sign);
  int EstimateScore(const MoveList& list, int empties, int lower, int upper);
  Solution SolveWindow(MoveList* list, int empties, int alpha, int beta);
  // The root's moves ordered, then searched within (alpha, beta), each on the path chosen for this
  // processor.
  void OrderRootMoves(MoveList* list, int empties, int preferred);
  void SearchRootMoves(MoveList* list, int empties, int alpha, int beta, BestMove* best);

  HashTable& table_;
  HashTable& orderingTable_;
  SearchControl& control_;
  Evaluator ordering_;
  SplitPool* pool_ = nullptr;
  bool givesUpSharedMoves_ = false;
  bool fastPath_;
};

}  // namespace tavolen::engine
