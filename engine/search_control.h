// What ends a search early: the caller's stop flag, a time limit and a node limit. Checked every
// kCheckInterval nodes, so that a stop is seen within well under a millisecond.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tavolen::engine {

using Clock = std::chrono::steady_clock;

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

 private:
  static constexpr std::uint64_t kCheckInterval = 1024;
  bool MustEnd() const {
    return stop_.load(std::memory_order_relaxed) || nodes_ >= nodeLimit_ || Clock::now() >= deadline_;
  }

  const std::atomic<bool>& stop_;
  Clock::time_point deadline_;
  std::uint64_t nodeLimit_;
  std::uint64_t nodes_ = 0;
  bool aborted_ = false;
};

}  // namespace tavolen::engine
