/*
 * Keeps the open split points in an unordered array and picks the one a waiting thread should help
 * with. Callers hold the pool's lock throughout; opening a point or quitting wakes every waiter.
 */
#include "engine/split_pool.h"

namespace tavolen::engine {

namespace {

// Result: whether point lies below the split point `within`.
bool IsBelow(const SplitPoint* point, const SplitPoint* within) {
  // Starting at outer leaves out `within` itself.
  for (const Cancellation* c = point->cancellation.outer; c != nullptr; c = c->outer) {
    if (c == &within->cancellation) return true;
  }
  return false;
}

}  // namespace

bool SplitPool::Open(SplitPoint* point) {
  if (openCount_ == kMostOpen) return false;
  open_[openCount_++] = point;
  changed.notify_all();
  return true;
}

void SplitPool::Close(SplitPoint* point) {
  for (int i = 0; i < openCount_; ++i) {
    if (open_[i] != point) continue;
    // The last entry fills the gap; order is free to change because FindWork scans the whole
    // array.
    open_[i] = open_[--openCount_];
    return;
  }
}

SplitPoint* SplitPool::FindWork(const SplitPoint* within) const {
  SplitPoint* found = nullptr;
  for (int i = 0; i < openCount_; ++i) {
    SplitPoint* point = open_[i];
    if (point->next >= point->list->count || point->cancellation.cancelled.load(std::memory_order_relaxed))
      continue;
    if (within != nullptr && !IsBelow(point, within)) continue;
    if (found == nullptr || point->empties > found->empties) found = point;
  }
  return found;
}

void SplitPool::Quit() {
  quit_ = true;
  changed.notify_all();
}

}  // namespace tavolen::engine
