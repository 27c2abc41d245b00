// Where the solver's threads meet: the nodes whose remaining moves they share out (split points), all
// under one lock. A thread that finds a node worth sharing while another waits opens a split point there;
// waiting threads take its moves one at a time, and a cutoff found by any of them cancels the others' work
// on that node.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "engine/move_list.h"
#include "engine/search_control.h"

namespace tavolen::engine {

struct SplitPoint {
  Cancellation cancellation;  // set on a cutoff; outer: the opening thread's innermost one
  const MoveList* list = nullptr;
  int empties = 0;
  int beta = 0;
  // Guarded by the pool's lock:
  int next = 0;  // the next move of the list to hand out
  int alpha = 0;
  int best = -65;
  int bestMove = -1;
  int workers = 0;   // threads searching one of its moves now
  int searched = 0;  // moves whose search ended with a score (not given up by a stopped thread)
};

class SplitPool {
 public:
  std::mutex lock;
  std::condition_variable changed;  // a split point opened, a worker left one, or the pool quits
  std::atomic<int> idle{0};         // threads waiting for work (changed under lock, read anywhere)

  // Under lock. Result: whether point was opened (false when too many are open already).
  bool Open(SplitPoint* point);
  // Under lock: point is no longer shared.
  void Close(SplitPoint* point);
  // Under lock. Result: the open split point with moves left and the most empty cells, among those below
  // `within` (not `within` itself) when given (nullptr: any); nullptr when there is none.
  SplitPoint* FindWork(const SplitPoint* within) const;
  // Under lock: ends the threads serving the pool.
  void Quit();
  bool Quitting() const { return quit_; }

 private:
  static constexpr int kMostOpen = 64;
  SplitPoint* open_[kMostOpen] = {};
  int openCount_ = 0;
  bool quit_ = false;
};

}  // namespace tavolen::engine
