// The value of every legal move of a position, as the player's aids in the game and tavolen-engine's
// analysis show them: deepening searches with expert's evaluation, then exact solves where they fit in
// the time given.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "engine/position.h"
#include "engine/search_control.h"

namespace tavolen::engine {

struct MoveValue {
  int cell = -1;       // the move's cell, row * 8 + column (a1 = 0, h1 = 7, h8 = 63)
  int value = 0;       // the final disc difference for the mover after this move, with best play by both
                       // sides as far as the search sees (proved when exact)
  int depth = 0;       // moves the value looks ahead (the empty cells, when exact)
  bool exact = false;  // proved by the exact solver
};

struct MoveValues {
  int count = 0;          // legal moves valued (0: the mover must pass, or the game is over)
  MoveValue move[64];     // best first
  bool complete = false;  // every value is exact, or no deeper search can tell more
};

// Called after each step of MoveValuer::Value with the values so far.
using ValuesReport = std::function<void(const MoveValues& values)>;

class MoveValuer {
 public:
  // Takes expert's tables; searches on `threads` threads.
  explicit MoveValuer(int threads);
  ~MoveValuer();
  MoveValuer(const MoveValuer&) = delete;
  MoveValuer& operator=(const MoveValuer&) = delete;

  // Result: the values of every legal move of position for its mover, best first, deepened until each is
  // exact, stop reads true or the deadline passes; report, when given, is called after each step with
  // the values so far.
  MoveValues Value(const Position& position, const std::atomic<bool>& stop, Clock::time_point deadline,
                   const ValuesReport& report = {});

 private:
  struct Tables;
  // Values every move by the selective midgame search, one move deeper each time, at least least moves
  // deep, deeper up to most while target has not passed; last: no solve follows, so the values are
  // complete once the search reaches the end of the game.
  void Deepen(const Position& position, int least, int most, Clock::time_point target, bool last,
              const std::atomic<bool>& stop, Clock::time_point deadline, MoveValues* values,
              const ValuesReport& report);
  // Proves the values exactly, best first, one move at a time, while the time lasts.
  void Solve(int empties, const std::atomic<bool>& stop, Clock::time_point deadline, MoveValues* values,
             const ValuesReport& report);
  int threads_;
  std::unique_ptr<Tables> tables_;
};

}  // namespace tavolen::engine
