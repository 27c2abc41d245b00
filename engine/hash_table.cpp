/*
 * Keeps search results in two-entry buckets: the discs of a position hash to one bucket, and Find
 * and Store hold that bucket's lock while they touch its entries. StoreInBucket takes no lock
 * itself and relies on Store holding it. ForEachEntry locks nothing either, so it must not overlap
 * a Store.
 */
#include "engine/hash_table.h"

#include <bit>

namespace tavolen::engine {

namespace {

// Result: a well-mixed 64-bit hash of the two sets of discs.
std::uint64_t Mix(Bits mover, Bits opponent) {
  // Multiplication carries only upwards, while BucketOf keeps only the low bits; the rotation and
  // the right shifts bring the high bits down to them.
  std::uint64_t h = mover * 0x9E3779B97F4A7C15ULL ^ std::rotl(opponent * 0xC2B2AE3D27D4EB4FULL, 31);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 32);
}

}  // namespace

HashTable::HashTable(std::size_t megabytes) {
  const std::size_t wanted = megabytes * 1024 * 1024 / sizeof(Bucket);
  // A power of two lets mask_ stand in for a modulo: 3 MB gives 49152 buckets of 64 bytes, rounded
  // down to 32768, mask 32767. Zero megabytes still gives one bucket, mask 0.
  const std::size_t count = wanted < 2 ? 1 : std::bit_floor(wanted);
  buckets_ = std::make_unique<Bucket[]>(count);
  mask_ = count - 1;
}

HashTable::Bucket& HashTable::BucketOf(const Position& position) const {
  return buckets_[Mix(position.mover, position.opponent) & mask_];
}

HashTable::Held::Held(const Bucket& bucket) : bucket_(bucket) {
  while (bucket_.busy.test_and_set(std::memory_order_acquire)) {
    // Waiting on plain reads lets the waiting threads share the cache line, which test_and_set
    // would write at each try.
    while (bucket_.busy.test(std::memory_order_relaxed)) {
    }
  }
}

bool HashTable::Find(const Position& position, HashEntry* found) const {
  const Bucket& bucket = BucketOf(position);
  const Held held(bucket);
  for (const HashEntry& entry : bucket.entry) {
    // An unused entry has both disc sets zero, so the depth test keeps it from matching an empty
    // board.
    if (entry.mover == position.mover && entry.opponent == position.opponent && entry.depth != 0) {
      *found = entry;
      return true;
    }
  }
  return false;
}

void HashTable::ForEachEntry(const std::function<void(const HashEntry& entry)>& visit) const {
  for (std::size_t i = 0; i <= mask_; ++i) {
    for (const HashEntry& entry : buckets_[i].entry) {
      if (entry.depth != 0) visit(entry);
    }
  }
}

void HashTable::Store(const Position& position, int depth, int lower, int upper, int move) {
  Bucket& bucket = BucketOf(position);
  const Held held(bucket);
  StoreInBucket(bucket, position, depth, lower, upper, move);
}

void HashTable::StoreInBucket(Bucket& bucket, const Position& position, int depth, int lower, int upper,
                              int move) {
  const std::uint8_t age = age_.load(std::memory_order_relaxed);
  HashEntry* slot = nullptr;
  for (HashEntry& entry : bucket.entry) {
    if (entry.mover == position.mover && entry.opponent == position.opponent) slot = &entry;
  }
  if (slot == nullptr) {
    // The first way keeps the deepest entry of this search, passing the one it replaces to the second.
    HashEntry& first = bucket.entry[0];
    // With a depth 8 entry of this search in the first way, a new depth 5 goes to the second; a
    // new depth 8 or 9 takes the first.
    if (first.age != age || first.Depth() <= depth) {
      bucket.entry[1] = first;
      slot = &first;
    } else {
      slot = &bucket.entry[1];
    }
  } else if (slot->Depth() > depth && slot->age == age) {
    return;
  } else if (slot->Depth() == depth) {
    // Bounds of the same search depth narrow each other (a null window's bound joins an earlier one).
    const int narrowLower = lower > slot->lower ? lower : slot->lower;
    const int narrowUpper = upper < slot->upper ? upper : slot->upper;
    // Bounds that contradict each other, such as [50, 90] and [100, 120], cannot be joined, so the
    // new ones replace the old.
    if (narrowLower <= narrowUpper) {
      lower = narrowLower;
      upper = narrowUpper;
    }
    if (move < 0) move = slot->move;
  }
  *slot = HashEntry{position.mover,
                    position.opponent,
                    static_cast<std::int16_t>(lower),
                    static_cast<std::int16_t>(upper),
                    static_cast<std::uint8_t>(depth + 1),
                    static_cast<std::int8_t>(move),
                    age};
}

}  // namespace tavolen::engine
