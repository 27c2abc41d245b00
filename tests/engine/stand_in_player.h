// A stand-in for the engine's player in tests of the worker thread and of the match against it: each
// search waits at a gate that the test opens (or until it is told to stop), then answers with the move
// the test chose for that position. Everything it records is safe to read from the test's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/thinker.h"

namespace tavolen::testing {

// Result: the first legal move of mover in the game's scan order (columns, then rows), or a pass.
inline engine::Move FirstLegalMove(const engine::Cells& cells, int mover) {
  const auto at = [&cells](int column, int row) { return cells[static_cast<unsigned>(column * 8 + row)]; };
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      if (at(column, row) != 0) continue;
      for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
          int c = column + dc;
          int r = row + dr;
          int between = 0;
          while ((dc != 0 || dr != 0) && c >= 0 && c < 8 && r >= 0 && r < 8 && at(c, r) == mover % 2 + 1) {
            c += dc;
            r += dr;
            ++between;
          }
          if (between > 0 && c >= 0 && c < 8 && r >= 0 && r < 8 && at(c, r) == mover) return {column, row};
        }
      }
    }
  }
  return {};
}

class StandInPlayer {
 public:
  using Answer = std::function<engine::Move(const engine::Cells& cells, int mover)>;

  explicit StandInPlayer(bool open = false) : open_(open) {}

  // The chooser to put in the player's place; it refers to this stand-in, which must outlive it.
  engine::Chooser Chooser() {
    return [this](const engine::Cells& cells, int mover, const std::atomic<bool>& stop) {
      return Search(cells, mover, stop);
    };
  }

  // Lets every search answer, now and from now on (true), or makes them wait (false).
  void Open(bool open = true) {
    {
      std::lock_guard<std::mutex> held(lock_);
      open_ = open;
    }
    changed_.notify_all();
  }

  // The moves to answer with; FirstLegalMove by default. Set before the searches begin.
  void AnswerWith(Answer answer) { answer_ = std::move(answer); }

  // Result: how many searches have begun.
  int Searches() {
    std::lock_guard<std::mutex> held(lock_);
    return searches_;
  }
  // Result: true once a search has seen stop.
  bool SawStop() {
    std::lock_guard<std::mutex> held(lock_);
    return sawStop_;
  }
  // Waits (at most 10 s) until count searches have begun. Result: true when they have.
  bool AwaitSearches(int count) {
    std::unique_lock<std::mutex> held(lock_);
    return changed_.wait_for(held, std::chrono::seconds(10), [&] { return searches_ >= count; });
  }

 private:
  engine::Move Search(const engine::Cells& cells, int mover, const std::atomic<bool>& stop) {
    std::unique_lock<std::mutex> held(lock_);
    ++searches_;
    changed_.notify_all();
    // stop comes without a notification: look at it every 100 microseconds.
    while (!open_ && !stop) changed_.wait_for(held, std::chrono::microseconds(100));
    if (stop) sawStop_ = true;
    held.unlock();
    return answer_ ? answer_(cells, mover) : FirstLegalMove(cells, mover);
  }

  std::mutex lock_;
  std::condition_variable changed_;
  bool open_;
  int searches_ = 0;
  bool sawStop_ = false;
  Answer answer_;
};

}  // namespace tavolen::testing
