// The solver's recursion below the root, written once and built for both paths of recursion_paths.h:
// endgame_search.cpp and endgame_leaves.cpp are compiled once as they are and once with TAVOLEN_FAST_PATH;
// endgame_split.cpp, built for any processor, serves both.
#pragma once

#include <mutex>

#include "engine/endgame.h"
#include "engine/recursion_paths.h"

namespace tavolen::engine {

// The search below the root on one thread, on the solver's tables, control and pool. Every member is
// defined out of the class, in exactly one source file of each path, so that each path's code is built
// for its own instructions only.
template <class Path>
class EndgameSolver::Recursion {
 public:
  explicit Recursion(EndgameSolver& solver);

  // The search with move lists (endgame_search.cpp).
  int Search(const Position& position, int empties, int alpha, int beta);
  int SearchChild(const ScoredMove& move, int empties, int alpha, int beta);
  void SearchList(MoveList* list, int empties, int alpha, int beta, BestMove* best);
  // Orders the list best first (the move hashMove, when not -1, first of all).
  void OrderMoves(MoveList* list, int empties, int hashMove);

  // A helper thread's loop (endgame_split.cpp).
  void Serve();

 private:
  int SolvePassed(const Position& position, int empties, int alpha, int beta);
  int SolveSorted(const Position& position, Bits moves, int empties, int alpha, int beta);
  bool ProbeTable(const Position& position, int* alpha, int* beta, int* hashMove, int* score);
  bool CutByStability(const Position& position, int* alpha, int* beta, int* score);
  BestMove SearchRest(const Position& position, Bits moves, int empties, int alpha, int beta, BestMove best);
  BestMove CutByChildren(const MoveList& list, int beta);
  void SearchLaterMoves(MoveList* list, int first, int empties, int alpha, int beta, BestMove* best);

  // Move ordering (endgame_search.cpp).
  void OrderBySearch(MoveList* list, int depth);
  // Result: the ordering key of an endgame move, fewest replies first (a corner reply counting twice, an
  // X cell beside an empty corner costing one more, each empty cell next to the mover's discs a quarter
  // of one), then corners, then cells in odd quadrants; the replies are kept in the move.
  int FastestFirstKey(ScoredMove* move, Bits odd);

  // Sharing a node's moves with other threads (endgame_split.cpp).
  bool CanSplit(int movesLeft, int empties) const;
  bool Split(const MoveList* list, int first, int empties, int alpha, int beta, BestMove* best);
  void WorkAt(SplitPoint* point, std::unique_lock<std::mutex>& held);

  // The last few empty cells (endgame_leaves.cpp).
  int SolveShallow(const Position& position, int empties, int alpha, int beta);
  int SolveFew(const Position& position, int alpha, int beta);
  int SolveCells(const Position& position, const int* cells, int count, int alpha, int beta);
  int SolveLastTwo(const Position& position, const int* cells, int alpha, int beta);
  int SolveCellsPassed(const Position& position, const int* cells, int count, int alpha, int beta);
  int SolveLastCell(const Position& position, int cell);

  EndgameSolver& solver_;
  HashTable& table_;
  SearchControl& control_;
  SplitPool* pool_;
};

// Each path's members are instantiated in its own source files only.
extern template class EndgameSolver::Recursion<PlainPath>;
extern template class EndgameSolver::Recursion<FastPath>;

}  // namespace tavolen::engine
