// The solver's search with move lists, far from the end, and its move ordering: built once for each path
// of endgame_recursion.h.
#include "engine/endgame_order.h"
#include "engine/endgame_recursion.h"
#include "engine/midgame.h"
#include "engine/stability.h"

TAVOLEN_PATH_CODE_BEGIN

namespace tavolen::engine {

using namespace endgame;

namespace {

// A shallow search's score (hundredths of a disc) weighs this much against the fastest-first key: a
// reply more for the opponent weighs as much as 2.4 discs of the search's score.
constexpr int kSearchWeight = 1;
constexpr int kFastestFirstWeight = 15;

// Result: whether the move to cell is to an X cell whose corner is still empty (a corner it may give
// away).
bool OpensCorner(int cell, Bits empty) {
  return (kXCellsOfCorners & (Bits{1} << cell)) != 0 && (CornerOfXCell(cell) & empty) != 0;
}

}  // namespace

template <class Path>
EndgameSolver::Recursion<Path>::Recursion(EndgameSolver& solver)
    : solver_(solver), table_(solver.table_), control_(solver.control_), pool_(solver.pool_) {}

template <class Path>
int EndgameSolver::Recursion<Path>::Search(const Position& position, int empties, int alpha, int beta) {
  if (control_.CountNodeAndCheck()) return 0;
  if (empties == 0) return FinalScore(position);
  if (empties <= kFewEmpties) return SolveFew(position, alpha, beta);
  if (empties < kSortedEmpties) return SolveShallow(position, empties, alpha, beta);
  const Bits moves = Path::Moves(position.mover, position.opponent);
  if (moves == 0) return SolvePassed(position, empties, alpha, beta);
  return SolveSorted(position, moves, empties, alpha, beta);
}

template <class Path>
int EndgameSolver::Recursion<Path>::SearchChild(const ScoredMove& move, int empties, int alpha, int beta) {
  // The ordering has found the child's moves already: a child with some goes straight to its search.
  if (empties < kSortedEmpties || move.replies == 0) return Search(move.child, empties, alpha, beta);
  if (control_.CountNodeAndCheck()) return 0;
  return SolveSorted(move.child, move.replies, empties, alpha, beta);
}

template <class Path>
int EndgameSolver::Recursion<Path>::SolvePassed(const Position& position, int empties, int alpha, int beta) {
  if (Path::Moves(position.opponent, position.mover) == 0) return FinalScore(position);
  return -Search(position.Passed(), empties, -beta, -alpha);
}

template <class Path>
int EndgameSolver::Recursion<Path>::SolveSorted(const Position& position, Bits moves, int empties, int alpha,
                                                int beta) {
  const bool hashed = empties >= kHashedEmpties;
  int hashMove = -1;
  int score = 0;
  if (hashed && ProbeTable(position, &alpha, &beta, &hashMove, &score)) return score;
  if (CutByStability(position, &alpha, &beta, &score)) return score;
  // The table's move first, before the other moves are listed: it often cuts off alone.
  BestMove best;
  if (hashMove >= 0 && (moves >> hashMove & 1) != 0) {
    const ScoredMove move{
        hashMove, position.Played(hashMove, Flips(position.mover, position.opponent, hashMove)), 0, 0};
    best = BestMove{-SearchChild(move, empties - 1, -beta, -alpha), hashMove};
    moves &= ~(Bits{1} << hashMove);
  }
  if (best.score < beta && moves != 0 && !control_.Aborted()) {
    best = SearchRest(position, moves, empties, best.score > alpha ? best.score : alpha, beta, best);
  }
  if (hashed && !control_.Aborted()) {
    table_.Store(position, empties, best.score > alpha ? best.score : -64,
                 best.score < beta ? best.score : 64, best.move);
  }
  return best.score;
}

template <class Path>
EndgameSolver::BestMove EndgameSolver::Recursion<Path>::SearchRest(const Position& position, Bits moves,
                                                                   int empties, int alpha, int beta,
                                                                   BestMove best) {
  MoveList list;
  ListMoves(position, moves, &list);
  if (empties >= kChildCutEmpties) {
    const BestMove cut = CutByChildren(list, beta);
    if (cut.move >= 0) return cut;
  }
  OrderMoves(&list, empties, -1);
  SearchList(&list, empties, alpha, beta, &best);
  return best;
}

template <class Path>
bool EndgameSolver::Recursion<Path>::ProbeTable(const Position& position, int* alpha, int* beta,
                                                int* hashMove, int* score) {
  HashEntry entry;
  if (!table_.Find(position, &entry)) return false;
  *hashMove = entry.move;
  if (entry.lower >= *beta || entry.lower == entry.upper) {
    *score = entry.lower;
    return true;
  }
  if (entry.upper <= *alpha) {
    *score = entry.upper;
    return true;
  }
  if (entry.lower > *alpha) *alpha = entry.lower;
  if (entry.upper < *beta) *beta = entry.upper;
  return false;
}

template <class Path>
bool EndgameSolver::Recursion<Path>::CutByStability(const Position& position, int* alpha, int* beta,
                                                    int* score) {
  // The opponent's stable discs cap the mover's score: cut off when even that cap is no better than alpha.
  // Only a window whose beta lies above the cap of all the opponent's discs stable can gain from it.
  if (64 - 2 * Count(position.opponent) >= *beta) return false;
  // Far from the end few discs are stable yet: below a beta of 2 * empties - 20 the search measured no
  // cutoff worth finding the stable discs for.
  if (*beta < 2 * position.EmptyCount() - 20) return false;
  const int cap =
      64 - 2 * Count(StableDiscs(position.opponent, FindFullLines(position.mover | position.opponent)));
  if (cap <= *alpha) {
    *score = cap;
    return true;
  }
  if (cap < *beta) *beta = cap;
  return false;
}

template <class Path>
EndgameSolver::BestMove EndgameSolver::Recursion<Path>::CutByChildren(const MoveList& list, int beta) {
  // A child already known to be bad enough for the opponent cuts off before any search.
  for (int i = 0; i < list.count; ++i) {
    HashEntry entry;
    if (table_.Find(list.move[i].child, &entry) && -entry.upper >= beta) {
      return BestMove{-entry.upper, list.move[i].cell};
    }
  }
  return BestMove{};
}

template <class Path>
void EndgameSolver::Recursion<Path>::SearchList(MoveList* list, int empties, int alpha, int beta,
                                                BestMove* best) {
  // Unless the table's move was searched already, the first move gets the whole window.
  int first = 0;
  if (best->move < 0) {
    const ScoredMove& move = list->move[0];
    const int score = -SearchChild(move, empties - 1, -beta, -alpha);
    if (control_.Aborted()) return;
    *best = BestMove{score, move.cell};
    if (score >= beta) return;
    if (score > alpha) alpha = score;
    first = 1;
  }
  SearchLaterMoves(list, first, empties, alpha, beta, best);
}

template <class Path>
void EndgameSolver::Recursion<Path>::SearchLaterMoves(MoveList* list, int first, int empties, int alpha,
                                                      int beta, BestMove* best) {
  // Each later move gets a null window first, and the whole one only when it beats the best so far.
  if (CanSplit(list->count - first, empties) && Split(list, first, empties, alpha, beta, best)) return;
  for (int i = first; i < list->count; ++i) {
    const ScoredMove& move = list->move[i];
    int score = -SearchChild(move, empties - 1, -alpha - 1, -alpha);
    if (score > alpha && score < beta) score = -SearchChild(move, empties - 1, -beta, -alpha);
    if (control_.Aborted()) return;
    if (score > best->score) {
      *best = BestMove{score, move.cell};
      if (score > alpha) alpha = score;
      if (alpha >= beta) return;
    }
  }
}

template <class Path>
void EndgameSolver::Recursion<Path>::OrderMoves(MoveList* list, int empties, int hashMove) {
  const Bits empty = list->move[0].child.Empty() | Bits{1} << list->move[0].cell;
  const Bits odd = OddQuadrants(empty);
  for (int i = 0; i < list->count; ++i) list->move[i].key = FastestFirstKey(&list->move[i], odd);
  if (empties >= kEvaluatedEmpties) OrderBySearch(list, OrderingDepth(empties));
  SortMoves(list);
  if (hashMove >= 0) PutFirst(list, hashMove);
}

template <class Path>
void EndgameSolver::Recursion<Path>::OrderBySearch(MoveList* list, int depth) {
  MidgameSearch search(solver_.orderingTable_, control_, solver_.ordering_);
  for (int i = 0; i < list->count; ++i) {
    ScoredMove& move = list->move[i];
    const int score = -search.Search(move.child, depth - 1, -kInfinity, kInfinity);
    move.key = kSearchWeight * score + kFastestFirstWeight * move.key;
  }
}

template <class Path>
int EndgameSolver::Recursion<Path>::FastestFirstKey(ScoredMove* move, Bits odd) {
  const Position& child = move->child;
  const Bits cellBit = Bits{1} << move->cell;
  move->replies = Path::Moves(child.mover, child.opponent);
  int key = -16 * (Count(move->replies) + Count(move->replies & kCorners));
  if (cellBit & kCorners) key += 8;
  if (cellBit & odd) key += 4;
  if (OpensCorner(move->cell, child.Empty())) key -= 16;
  // The empty cells next to the mover's discs are the opponent's moves to come.
  key -= 4 * Count(Neighbours(child.opponent, child.Empty()));
  return key;
}

// Member by member: GCC builds these at once, under the markers' target, where an instantiation of the
// whole class declared extern before would be built at the end of the file, outside them.
template EndgameSolver::Recursion<TAVOLEN_PATH>::Recursion(EndgameSolver&);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::Search(const Position&, int, int, int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SearchChild(const ScoredMove&, int, int, int);
template void EndgameSolver::Recursion<TAVOLEN_PATH>::SearchList(MoveList*, int, int, int,
                                                                        EndgameSolver::BestMove*);
template void EndgameSolver::Recursion<TAVOLEN_PATH>::OrderMoves(MoveList*, int, int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SolvePassed(const Position&, int, int, int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SolveSorted(const Position&, Bits, int, int, int);
template bool EndgameSolver::Recursion<TAVOLEN_PATH>::ProbeTable(const Position&, int*, int*, int*,
                                                                        int*);
template bool EndgameSolver::Recursion<TAVOLEN_PATH>::CutByStability(const Position&, int*, int*,
                                                                            int*);
template EndgameSolver::BestMove EndgameSolver::Recursion<TAVOLEN_PATH>::SearchRest(
    const Position&, Bits, int, int, int, EndgameSolver::BestMove);
template EndgameSolver::BestMove EndgameSolver::Recursion<TAVOLEN_PATH>::CutByChildren(const MoveList&,
                                                                                              int);
template void EndgameSolver::Recursion<TAVOLEN_PATH>::SearchLaterMoves(MoveList*, int, int, int, int,
                                                                              EndgameSolver::BestMove*);
template void EndgameSolver::Recursion<TAVOLEN_PATH>::OrderBySearch(MoveList*, int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::FastestFirstKey(ScoredMove*, Bits);

}  // namespace tavolen::engine

TAVOLEN_PATH_CODE_END
