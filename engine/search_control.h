// What ends a search early: the caller's stop flag, a time limit, a node limit and, for a thread that
// shares a node's moves with others, a cutoff found by another thread there. Checked every kCheckInterval
// nodes, so that a stop is seen within well under a millisecond.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tavolen::engine {

using Clock = std::chrono::steady_clock;

// A flag that ends the searches below one node of the tree (set when another thread's move there cut it
// off), linked to the flags of the nodes above it: a cutoff above ends everything below as well.
struct Cancellation {
  std::atomic<bool> cancelled{false};
  const Cancellation* outer = nullptr;
};

class SearchControl {
 public:
  SearchControl(const std::atomic<bool>& stop, Clock::time_point deadline, std::uint64_t nodeLimit)
      : stop_(stop), deadline_(deadline), nodeLimit_(nodeLimit) {}

  // Counts a node. Result: true once the search must end (and from then on).
  bool CountNodeAndCheck() {
    ++nodes_;
    if ((nodes_ & (kCheckInterval - 1)) == 0 && !aborted_) aborted_ = MustEnd();
    return aborted_;
  }
  bool Aborted() const { return aborted_; }
  // Ends the search at once if the stop flag reads true now. Result: whether the search has ended.
  bool CheckNow() {
    if (!aborted_) aborted_ = MustEnd();
    return aborted_;
  }
  std::uint64_t Nodes() const { return nodes_; }
  // Ends the search at once, whatever else holds: a node below lost part of its work (a move another
  // thread gave up), so nothing the search finds from here may be used or stored.
  void Abandon() { aborted_ = true; }

  // Result: the innermost cancellation the search runs below (nullptr: none).
  const Cancellation* Innermost() const { return innermost_; }
  // Makes the search run below innermost (with the cancellations outside it).
  void Within(const Cancellation* innermost) { innermost_ = innermost; }
  // Reads afresh whether the search must end: after a cancelled part of the tree has unwound and the
  // search runs outside it again, it goes on unless something else ends it.
  void Resume() { aborted_ = MustEnd(); }

 private:
  static constexpr std::uint64_t kCheckInterval = 1024;
  bool MustEnd() const {
    return stop_.load(std::memory_order_relaxed) || nodes_ >= nodeLimit_ || Clock::now() >= deadline_ ||
           Cancelled();
  }
  bool Cancelled() const {
    for (const Cancellation* c = innermost_; c != nullptr; c = c->outer) {
      if (c->cancelled.load(std::memory_order_relaxed)) return true;
    }
    return false;
  }

  const std::atomic<bool>& stop_;
  Clock::time_point deadline_;
  std::uint64_t nodeLimit_;
  std::uint64_t nodes_ = 0;
  bool aborted_ = false;
  const Cancellation* innermost_ = nullptr;
};

}  // namespace tavolen::engine
