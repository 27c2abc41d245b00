// The values of a position's moves on a worker thread of its own, for the game's hint and analysis, so
// that the frames go on while it searches. The game asks with Ask and polls TakeValues once a frame; the
// values are handed over through one small slot under a lock. Made only when the player first asks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/move_values.h"
#include "engine/player.h"
#include "engine/thinker.h"

namespace tavolen::engine {

class Analyst {
 public:
  // Starts the worker, which takes expert's tables and waits. ready: called on the worker each time new
  // values are ready (the game wakes its pump with it).
  explicit Analyst(ReadyCall ready);
  // Stops the search under way and ends the worker (about a millisecond).
  ~Analyst();
  Analyst(const Analyst&) = delete;
  Analyst& operator=(const Analyst&) = delete;

  // Starts valuing every legal move of mover (1 Black, 2 White) on cells, for at most budget (a hint:
  // about a second; the analysis: Clock::duration::max(), until every value is exact; a day or more has
  // no end either). A request under way is dropped: only the latest Ask's values are reported.
  void Ask(const Cells& cells, int mover, Clock::duration budget);

  // Drops the request under way; its values are never reported.
  void Cancel();

  // Result: 1 when values newer than the last taken are ready for the latest Ask (written to *values,
  // with values->complete once its search has ended), else 0.
  int TakeValues(MoveValues* values);

 private:
  void Work();
  // Hands values of question over, unless a newer request or Cancel came meanwhile.
  void Publish(std::uint64_t question, const MoveValues& values, bool ended);

  ReadyCall ready_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::condition_variable asked_;
  // Guarded by lock_:
  Cells cells_{};
  int mover_ = 0;
  Clock::duration budget_{};
  std::uint64_t latest_ = 0;  // number of the latest Ask or Cancel
  bool pending_ = false;      // the latest Ask waits for the worker
  bool quit_ = false;
  MoveValues values_;
  bool fresh_ = false;
  std::thread worker_;  // last: it starts when everything else is ready
};

}  // namespace tavolen::engine
