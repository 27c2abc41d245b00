// A small seeded generator (SplitMix64) for the easy level's deliberate mistakes and the random moves of
// self-play and the benchmarks: the same seed gives the same choices, on every platform.
#pragma once

#include <cstdint>

#include "engine/bitboard.h"

namespace tavolen::engine {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  // Result: the next 64 pseudo-random bits.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Result: a number from 0 to bound - 1 (bound at least 1).
  int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

 private:
  std::uint64_t state_;
};

// Result: the cell of one of the cells in moves (not empty), each as likely; one draw of random.
inline int RandomCellOf(Bits moves, Random& random) {
  for (int skip = random.Below(Count(moves)); skip > 0; --skip) moves &= moves - 1;
  return LowestCell(moves);
}

}  // namespace tavolen::engine
