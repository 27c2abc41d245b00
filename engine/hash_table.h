// The transposition table: bounds on a position's score found earlier, and the best move found there.
// Its memory is taken once, when it is made; it keeps the whole position as the key, so that a stored
// bound is never used for another position. Threads searching together share one table: each bucket has
// a small spin lock of its own, held only while an entry is copied in or out.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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

  // Result: true and *found set to the entry of position, or false when the table holds none.
  bool Find(const Position& position, HashEntry* found) const;

  // Records that position's score searched to depth lies within [lower, upper], best move `move` (-1: none).
  void Store(const Position& position, int depth, int lower, int upper, int move);

  // Starts reading position's bucket into the cache (a hint: the next Find or Store of it waits less).
  void Prefetch(const Position& position) const { __builtin_prefetch(&BucketOf(position)); }

  // Calls visit with every entry in use (tests; while no search uses the table).
  void ForEachEntry(const std::function<void(const HashEntry& entry)>& visit) const;

  // Marks every entry as older than the next search's, so that those are replaced first.
  // Called while no search uses the table.
  void NextSearch() { age_.store(static_cast<std::uint8_t>(age_.load() + 1), std::memory_order_relaxed); }

 private:
  static constexpr int kWays = 2;
  // A bucket fills one cache line, so that a probe reads one line.
  struct alignas(64) Bucket {
    mutable std::atomic_flag busy;
    HashEntry entry[kWays];
  };
  // Holds a bucket's lock for as long as it lives.
  class Held {
   public:
    explicit Held(const Bucket& bucket);
    ~Held() { bucket_.busy.clear(std::memory_order_release); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    const Bucket& bucket_;
  };
  Bucket& BucketOf(const Position& position) const;
  void StoreInBucket(Bucket& bucket, const Position& position, int depth, int lower, int upper, int move);

  std::unique_ptr<Bucket[]> buckets_;
  std::size_t mask_ = 0;
  std::atomic<std::uint8_t> age_{0};
};

}  // namespace tavolen::engine
