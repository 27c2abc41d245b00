// The engine's strength levels as the game and tavolen-engine ask for them: one level's player, which
// chooses a move for a position given in the game's own layout.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tavolen::engine {

enum class Level { Easy, Medium, Hard, Expert };

// How the search scores the positions where it stops: the hand-set weights of a few features, or the
// pattern weights learned from the engine's self-play.
enum class Evaluation { HandSet, Learned };

// Result: 1 and *level set when name is "easy", "medium", "hard" or "expert", else 0.
int LevelFromName(std::string_view name, Level* level);
// Result: the level's name as LevelFromName reads it.
const char* NameOfLevel(Level level);

// A position in the game's layout: cells[column * 8 + row], 0 empty, 1 Black, 2 White.
using Cells = std::array<std::int32_t, 64>;

// A move: column and row 0 to 7; both -1 for a pass (the mover has no legal move).
struct Move {
  int column = -1;
  int row = -1;
};

// One level's player with the tables it keeps between moves. Used from one thread at a time; its
// memory is taken when it is made, never while it chooses. At expert it searches on `threads` threads
// (its own and helpers started for each choice, sharing its tables); the other levels on one.
class Player {
 public:
  // seed drives the level's deliberate mistakes (easy), so that a seed replays the same game.
  Player(Level level, std::uint64_t seed, int threads = 1);
  // The same with the evaluation given in place of the level's own.
  Player(Level level, std::uint64_t seed, Evaluation evaluation, int threads = 1);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Result: the level's move for mover (1 Black, 2 White) on cells; a pass when mover has no legal
  // move. Once stop reads true it returns within about a millisecond, with a legal move whenever one
  // exists.
  Move Choose(const Cells& cells, int mover, const std::atomic<bool>& stop);

  // Result: the positions searched by the last Choose (for the benchmarks' nodes per second).
  std::uint64_t NodesOfLastChoice() const;

 private:
  struct Tables;
  Level level_;
  std::uint64_t seed_;
  int threads_;
  Evaluation evaluation_;
  std::unique_ptr<Tables> tables_;
};

}  // namespace tavolen::engine
