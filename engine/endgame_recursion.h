// The solver's recursion below the root, written once and built twice: for any x86-64 processor (the
// plain path) and for processors with popcnt, BMI1, BMI2, LZCNT and AVX2 (the fast path: counts by
// popcnt, lowest and highest cells by TZCNT and LZCNT, shifts by BMI2, the legal moves by AVX2).
// endgame_search.cpp and endgame_leaves.cpp are compiled once as they are and once with
// TAVOLEN_FAST_SOLVER, between the markers below; endgame_split.cpp, built for any processor, serves both.
// The solve chooses its path once at its entry (cpu_paths.h), so that no node pays for the choice.
#pragma once

#include <mutex>

#include "engine/avx2_moves.h"
#include "engine/endgame.h"

namespace tavolen::engine {

// The kernels each path's recursion calls where the two differ (Count, Flips and the rest are the same
// source, which the fast build compiles to the processor's instructions).
struct PlainPath {
  static Bits Moves(Bits own, Bits other) { return LegalMoves(own, other); }
};
struct FastPath {
  __attribute__((target("avx2"))) static Bits Moves(Bits own, Bits other) {
    return Avx2LegalMoves(own, other);
  }
};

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

// The path that the file being compiled builds, and the markers around its code: in the fast build,
// everything between them (the templates' members and their instantiation, not the headers above) is
// compiled for the fast path's instructions.
// Clang (it builds the fuzzers) has no such pragma: there the fast path's code is built plain, all but its
// AVX2 kernel, and does the same work.
#if defined(TAVOLEN_FAST_SOLVER) && defined(__clang__)
#define TAVOLEN_SOLVER_PATH FastPath
#define TAVOLEN_SOLVER_CODE_BEGIN
#define TAVOLEN_SOLVER_CODE_END
#elif defined(TAVOLEN_FAST_SOLVER)
#define TAVOLEN_SOLVER_PATH FastPath
#define TAVOLEN_SOLVER_CODE_BEGIN \
  _Pragma("GCC push_options") _Pragma("GCC target(\"popcnt,bmi,bmi2,lzcnt,avx2\")")
#define TAVOLEN_SOLVER_CODE_END _Pragma("GCC pop_options")
#else
#define TAVOLEN_SOLVER_PATH PlainPath
#define TAVOLEN_SOLVER_CODE_BEGIN
#define TAVOLEN_SOLVER_CODE_END
#endif
