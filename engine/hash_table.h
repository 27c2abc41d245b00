// The transposition table: bounds on a position's score found earlier, and the best move found there.
// Its memory is taken once, when it is made; it keeps the whole position as the key, so that a stored
// bound is never used for another position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/position.h"

namespace tavolen::engine {

struct HashEntry {
  Bits mover = 0;
  Bits opponent = 0;
  std::int16_t lower = 0;
  std::int16_t upper = 0;
  std::uint8_t depth = 0;
  std::int8_t move = -1;
  std::uint8_t age = 0;

  // Result: the depth the bounds were searched to (the field keeps it plus one, 0 meaning unused).
  int Depth() const { return depth - 1; }
};

class HashTable {
 public:
  // A table of about megabytes MB (at least one bucket).
  explicit HashTable(std::size_t megabytes);

  // Result: the entry of position, or nullptr when it holds none.
  const HashEntry* Find(const Position& position) const;

  // Records that position's score searched to depth lies within [lower, upper], best move `move` (-1: none).
  void Store(const Position& position, int depth, int lower, int upper, int move);

  // Marks every entry as older than the next search's, so that those are replaced first.
  void NextSearch() { ++age_; }

 private:
  static constexpr int kWays = 2;
  struct Bucket {
    HashEntry entry[kWays];
  };
  Bucket& BucketOf(const Position& position) const;

  std::unique_ptr<Bucket[]> buckets_;
  std::size_t mask_ = 0;
  std::uint8_t age_ = 0;
};

}  // namespace tavolen::engine
