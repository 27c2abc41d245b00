#include "engine/thinker.h"

#include <utility>

#include "engine/solver_team.h"

namespace tavolen::engine {

int GameThreads() {
  // At most two: the window keeps a core of its own whenever the machine has more.
  constexpr int kMost = 2;
  return HardwareThreads() < kMost ? HardwareThreads() : kMost;
}

Thinker::Thinker(Level level, std::uint64_t seed, ReadyCall ready)
    : player_(std::make_unique<Player>(level, seed, GameThreads())),
      chooser_([player = player_.get()](const Cells& cells, int mover, const std::atomic<bool>& stop) {
        return player->Choose(cells, mover, stop);
      }),
      ready_(ready),
      worker_([this] { Work(); }) {}

Thinker::Thinker(Chooser chooser, ReadyCall ready)
    : chooser_(std::move(chooser)), ready_(ready), worker_([this] { Work(); }) {}

Thinker::~Thinker() {
  {
    std::lock_guard<std::mutex> held(lock_);
    quit_ = true;
    stop_ = true;
  }
  asked_.notify_one();
  worker_.join();
}

void Thinker::Think(const Cells& cells, int mover) {
  {
    std::lock_guard<std::mutex> held(lock_);
    cells_ = cells;
    mover_ = mover;
    ++latest_;
    answered_ = false;
    stop_ = true;  // the search under way, if any, answers a question nobody asks any more
  }
  asked_.notify_one();
}

void Thinker::Cancel() {
  std::lock_guard<std::mutex> held(lock_);
  ++latest_;
  taken_ = latest_;  // nothing waits to be taken up, and the search under way answers nobody
  answered_ = false;
  stop_ = true;
}

int Thinker::TakeMove(Move* move) {
  std::lock_guard<std::mutex> held(lock_);
  if (!answered_) return 0;
  *move = move_;
  answered_ = false;
  return 1;
}

// The worker: takes up the latest question, searches without the lock, and hands the move over only
// when no newer question came meanwhile.
void Thinker::Work() {
  std::unique_lock<std::mutex> held(lock_);
  for (;;) {
    asked_.wait(held, [this] { return quit_ || taken_ != latest_; });
    if (quit_) return;
    const std::uint64_t question = taken_ = latest_;
    const Cells cells = cells_;
    const int mover = mover_;
    stop_ = false;
    held.unlock();
    const Move move = chooser_(cells, mover, stop_);
    held.lock();
    if (question != latest_ || quit_) continue;
    move_ = move;
    answered_ = true;
    held.unlock();
    if (ready_ != nullptr) ready_();
    held.lock();
  }
}

}  // namespace tavolen::engine
