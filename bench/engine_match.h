// Games between the engine's levels (and the game's random player) for the engine's benchmarks: varied
// openings, the time and nodes of every move kept per side.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/player.h"

namespace tavolen::bench {

// One side of a game: chooses a move for mover (1 Black, 2 White) on the game's cells.
struct Side {
  std::function<engine::Move(const engine::Cells&, int)> choose;
  // Result: the positions searched by the last choice (0 where not known).
  std::function<std::uint64_t()> nodes;
};

// Result: a side played by a fresh player of level (its memory taken now) with seed, on the threads the
// game gives the level.
Side LevelSide(engine::Level level, std::uint64_t seed);

// Result: a side that plays the game's own computer: a uniformly random legal move, its generator seeded
// from a counter in place of the clock so that every game differs.
Side RandomSide();

struct MoveRecord {
  int colour;      // 1 Black, 2 White
  double seconds;  // time of the choice
  std::uint64_t nodes;
  int empties;  // empty cells of the position the move was chosen on
};

struct GameRecord {
  int blackDiscs = 0;
  int whiteDiscs = 0;
  std::vector<MoveRecord> moves;
};

// Result: the cells of the start position after `plies` random legal moves chosen by seed (a pass where
// a side must); *mover is the side to move then. Openings of different seeds differ.
engine::Cells RandomOpening(int plies, std::uint64_t seed, int* mover);

// Plays black against white from cells with mover to move, to the end. Result: the discs and the moves.
GameRecord PlayGame(const Side& black, const Side& white, engine::Cells cells, int mover);

}  // namespace tavolen::bench
