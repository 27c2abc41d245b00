// Positions for the engine's tests: reached by random legal moves from the start, the same every run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/position.h"

namespace tavolen::engine::testing {

// Result: count positions, each reached by random moves (passes where needed) from the start position
// until it has `empties` empty cells or the game is over; seeded by seed.
std::vector<Position> RandomPositions(int count, int empties, std::uint64_t seed);

// Result: positions met along count random games, every one of them, from the start to the end.
std::vector<Position> PositionsOfRandomGames(int count, std::uint64_t seed);

}  // namespace tavolen::engine::testing
