#include "engine/analyst.h"

#include "engine/layout.h"

namespace tavolen::engine {

Analyst::Analyst(ReadyCall ready) : ready_(ready) {}

Analyst::~Analyst() = default;

void Analyst::Ask(const Cells& cells, int mover, Clock::duration /*budget*/) {
  MoveValuer valuer(1);
  const std::atomic<bool> stop{false};
  const MoveValues values = valuer.Value(PositionFromCells(cells, mover), stop, Clock::now());
  {
    std::lock_guard<std::mutex> held(lock_);
    values_ = values;
    values_.complete = true;
    fresh_ = true;
  }
  if (ready_ != nullptr) ready_();
}

void Analyst::Cancel() {
  std::lock_guard<std::mutex> held(lock_);
  fresh_ = false;
}

int Analyst::TakeValues(MoveValues* values) {
  std::lock_guard<std::mutex> held(lock_);
  if (!fresh_) return 0;
  *values = values_;
  fresh_ = false;
  return 1;
}

}  // namespace tavolen::engine
