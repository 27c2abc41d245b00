// Counting the move sequences of a given length: the check of the move generator against the published
// counts from the start position, and its speed in the benchmarks.
#pragma once

#include <cstdint>

#include "engine/cpu_paths.h"
#include "engine/position.h"

namespace tavolen::engine {

// Result: the number of move sequences of exactly depth moves from position. A pass counts as a move when
// the side to move has none and the opponent has one; a finished game ends its sequence early and counts
// as one.
std::uint64_t Perft(const Position& position, int depth);

// Result: the same, counting the moves with the kernels of paths (the benchmarks compare them).
std::uint64_t PerftWith(const Position& position, int depth, const CpuPaths& paths);

}  // namespace tavolen::engine
