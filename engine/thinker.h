// The engine's search on a worker thread of its own, so that the game's frames go on while it thinks.
// The game asks for a move with Think and polls TakeMove once a frame; the answer is handed over through
// one small slot under a lock. The game reaches the engine through this header only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/player.h"

namespace tavolen::engine {

// What chooses a move on the worker thread: a level's Player, or a stand-in (tests). It must return
// soon after stop reads true.
using Chooser = std::function<Move(const Cells& cells, int mover, const std::atomic<bool>& stop)>;

// Called on the worker thread each time a move is ready (the game wakes its pump with it).
using ReadyCall = void (*)();

// Result: the threads the game's expert searches on: two where the machine has two cores or more.
int GameThreads();

class Thinker {
 public:
  // Makes the level's Player, with all the memory it takes, and starts the worker, which waits. Expert
  // searches on two threads where the machine has two cores or more (more would take the window's core).
  Thinker(Level level, std::uint64_t seed, ReadyCall ready);
  // The same with another chooser in the Player's place.
  Thinker(Chooser chooser, ReadyCall ready);
  // Stops the search under way and waits for the worker to end (about a millisecond).
  ~Thinker();
  Thinker(const Thinker&) = delete;
  Thinker& operator=(const Thinker&) = delete;

  // Starts the search for mover (1 Black, 2 White) on cells. A search still under way is stopped and
  // its move is never reported: only the latest Think's move counts.
  void Think(const Cells& cells, int mover);

  // Stops the search under way, if any, and forgets the question: its move is never reported and the
  // worker waits for the next Think.
  void Cancel();

  // Result: 1 when the latest Think's move is ready, which is then written to *move and forgotten;
  // 0 while the search goes on or when nothing was asked.
  int TakeMove(Move* move);

 private:
  void Work();

  std::unique_ptr<Player> player_;
  Chooser chooser_;
  ReadyCall ready_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::condition_variable asked_;
  // Guarded by lock_:
  Cells cells_{};
  int mover_ = 0;
  std::uint64_t latest_ = 0;  // number of the latest Think
  std::uint64_t taken_ = 0;   // the Think the worker has taken up last
  bool answered_ = false;     // move_ answers the latest Think
  bool quit_ = false;
  Move move_;
  std::thread worker_;  // last: it starts when everything else is ready
};

}  // namespace tavolen::engine
