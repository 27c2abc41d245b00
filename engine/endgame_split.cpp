// The solver's threads together: a node's later moves shared out between the threads that wait, each
// searching one move at a time with the node's best bound so far; the first cutoff ends the others' work
// on the node. The opening thread, once no move is left to hand out, helps with the nodes opened below
// its own until every move of its node is back.
// Built for any processor, for both paths of endgame_recursion.h: a split point's locking costs far more
// than its instructions.
#include "engine/endgame_order.h"
#include "engine/endgame_recursion.h"

namespace tavolen::engine {

using namespace endgame;

template <class Path>
bool EndgameSolver::Recursion<Path>::CanSplit(int movesLeft, int empties) const {
  return pool_ != nullptr && movesLeft >= 2 && empties >= kSplitEmpties &&
         pool_->idle.load(std::memory_order_relaxed) > 0;
}

template <class Path>
bool EndgameSolver::Recursion<Path>::Split(const MoveList* list, int first, int empties, int alpha, int beta,
                                           BestMove* best) {
  SplitPoint point;
  point.cancellation.outer = control_.Innermost();
  point.list = list;
  point.empties = empties;
  point.beta = beta;
  point.next = first;
  point.alpha = alpha;
  point.best = best->score;
  point.bestMove = best->move;
  std::unique_lock<std::mutex> held(pool_->lock);
  if (!pool_->Open(&point)) return false;
  WorkAt(&point, held);
  // Once stopped, the thread only waits for the others to leave its node.
  while (point.workers > 0) {
    SplitPoint* below = control_.Aborted() ? nullptr : pool_->FindWork(&point);
    if (below != nullptr) {
      WorkAt(below, held);
      continue;
    }
    pool_->idle.fetch_add(1, std::memory_order_relaxed);
    pool_->changed.wait(held);
    pool_->idle.fetch_sub(1, std::memory_order_relaxed);
  }
  pool_->Close(&point);
  // A node is known only when a move cut it off or every move was searched to a score. A move that a
  // stopped thread gave up leaves the best of the others, which is no bound at all: the node is given up
  // too, so that nothing of it is stored and the search above it ends as well.
  const int moves = point.list->count - first;
  if (!point.cancellation.cancelled.load(std::memory_order_relaxed) && point.searched < moves) {
    control_.Abandon();
  }
  *best = BestMove{point.best, point.bestMove};
  return true;
}

template <class Path>
void EndgameSolver::Recursion<Path>::WorkAt(SplitPoint* point, std::unique_lock<std::mutex>& held) {
  const Cancellation* outside = control_.Innermost();
  control_.Within(&point->cancellation);
  ++point->workers;
  while (point->next < point->list->count && !control_.Aborted() &&
         !point->cancellation.cancelled.load(std::memory_order_relaxed)) {
    const ScoredMove& move = point->list->move[point->next++];
    if (solver_.givesUpSharedMoves_) break;
    const int alpha = point->alpha;
    const int beta = point->beta;
    held.unlock();
    int score = -SearchChild(move, point->empties - 1, -alpha - 1, -alpha);
    if (score > alpha && score < beta) score = -SearchChild(move, point->empties - 1, -beta, -alpha);
    held.lock();
    if (control_.Aborted()) break;
    ++point->searched;
    if (score > point->best) {
      point->best = score;
      point->bestMove = move.cell;
      if (score > point->alpha) point->alpha = score;
      if (score >= beta) point->cancellation.cancelled.store(true, std::memory_order_relaxed);
    }
  }
  --point->workers;
  control_.Within(outside);
  control_.Resume();
  pool_->changed.notify_all();
}

template <class Path>
void EndgameSolver::Recursion<Path>::Serve() {
  std::unique_lock<std::mutex> held(pool_->lock);
  for (;;) {
    pool_->idle.fetch_add(1, std::memory_order_relaxed);
    // Once stopped (or out of time) the helper takes no more work: it only waits for the pool's end.
    pool_->changed.wait(held, [this] {
      return pool_->Quitting() || (!control_.Aborted() && pool_->FindWork(nullptr) != nullptr);
    });
    pool_->idle.fetch_sub(1, std::memory_order_relaxed);
    if (pool_->Quitting()) return;
    WorkAt(pool_->FindWork(nullptr), held);
  }
}

template bool EndgameSolver::Recursion<PlainPath>::CanSplit(int, int) const;
template bool EndgameSolver::Recursion<PlainPath>::Split(const MoveList*, int, int, int, int,
                                                         EndgameSolver::BestMove*);
template void EndgameSolver::Recursion<PlainPath>::WorkAt(SplitPoint*, std::unique_lock<std::mutex>&);
template void EndgameSolver::Recursion<PlainPath>::Serve();
template bool EndgameSolver::Recursion<FastPath>::CanSplit(int, int) const;
template bool EndgameSolver::Recursion<FastPath>::Split(const MoveList*, int, int, int, int,
                                                        EndgameSolver::BestMove*);
template void EndgameSolver::Recursion<FastPath>::WorkAt(SplitPoint*, std::unique_lock<std::mutex>&);
template void EndgameSolver::Recursion<FastPath>::Serve();

}  // namespace tavolen::engine
