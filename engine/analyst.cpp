#include "engine/analyst.h"

#include "engine/layout.h"

namespace tavolen::engine {

namespace {

// Result: the time point budget after start, or the end of time for budgets beyond a day (the analysis).
Clock::time_point DeadlineAfter(Clock::time_point start, Clock::duration budget) {
  if (budget >= std::chrono::hours(24)) return Clock::time_point::max();
  return start + budget;
}

}  // namespace

Analyst::Analyst(ReadyCall ready)
    : ready_(ready), worker_([this] { Work(); }) {}

Analyst::~Analyst() {
  {
    std::lock_guard<std::mutex> held(lock_);
    quit_ = true;
    stop_ = true;
  }
  asked_.notify_one();
  worker_.join();
}

void Analyst::Ask(const Cells& cells, int mover, Clock::duration budget) {
  {
    std::lock_guard<std::mutex> held(lock_);
    cells_ = cells;
    mover_ = mover;
    budget_ = budget;
    ++latest_;
    pending_ = true;
    fresh_ = false;
    stop_ = true;  // the search under way, if any, answers a request nobody makes any more
  }
  asked_.notify_one();
}

void Analyst::Cancel() {
  std::lock_guard<std::mutex> held(lock_);
  ++latest_;
  pending_ = false;
  fresh_ = false;
  stop_ = true;
}

int Analyst::TakeValues(MoveValues* values) {
  std::lock_guard<std::mutex> held(lock_);
  if (!fresh_) return 0;
  *values = values_;
  fresh_ = false;
  return 1;
}

void Analyst::Publish(std::uint64_t question, const MoveValues& values, bool ended) {
  {
    std::lock_guard<std::mutex> held(lock_);
    if (question != latest_ || quit_) return;
    values_ = values;
    if (ended) values_.complete = true;
    fresh_ = true;
  }
  if (ready_ != nullptr) ready_();
}

// The worker: takes up the latest request, values its moves without the lock, and hands each step's
// values over while no newer request came meanwhile.
void Analyst::Work() {
  // Expert's tables are taken here, on the worker, so that the frame of the first request never waits
  // for them.
  MoveValuer valuer(GameThreads());
  std::uint64_t question = 0;
  // Made once: it captures two words, which std::function keeps without taking memory.
  const ValuesReport report = [this, &question](const MoveValues& values) {
    Publish(question, values, false);
  };
  std::unique_lock<std::mutex> held(lock_);
  for (;;) {
    asked_.wait(held, [this] { return quit_ || pending_; });
    if (quit_) return;
    pending_ = false;
    question = latest_;
    const Position position = PositionFromCells(cells_, mover_);
    const Clock::time_point deadline = DeadlineAfter(Clock::now(), budget_);
    stop_ = false;
    held.unlock();
    const MoveValues values = valuer.Value(position, stop_, deadline, report);
    // Complete values were reported already; else the search has ended short of them.
    if (!values.complete) Publish(question, values, true);
    held.lock();
  }
}

}  // namespace tavolen::engine
