// A small seeded generator (SplitMix64) for the easy level's deliberate mistakes: the same seed gives the
// same choices, on every platform.
#pragma once

#include <cstdint>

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

}  // namespace tavolen::engine
