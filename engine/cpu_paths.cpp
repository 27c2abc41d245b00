#include "engine/cpu_paths.h"

#include "engine/avx2_moves.h"

namespace tavolen::engine {

namespace {

int PlainCount(Bits set) {
  return Count(set);
}

Bits PlainLegalMoves(Bits own, Bits other) {
  return LegalMoves(own, other);
}

__attribute__((target("popcnt"))) int PopcntCount(Bits set) {
  return static_cast<int>(__builtin_popcountll(set));
}

constexpr CpuPaths kPlain{"plain x86-64", PlainCount, PlainLegalMoves};
constexpr CpuPaths kPopcnt{"popcnt", PopcntCount, PlainLegalMoves};
constexpr CpuPaths kFast{"popcnt and AVX2", PopcntCount, Avx2LegalMoves};

const CpuPaths& Choose() {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("popcnt")) return kPlain;
  return __builtin_cpu_supports("avx2") ? kFast : kPopcnt;
}

}  // namespace

const CpuPaths& PlainPaths() {
  return kPlain;
}

const CpuPaths& ChosenPaths() {
  static const CpuPaths& chosen = Choose();
  return chosen;
}

bool HasFastPaths() {
  return &ChosenPaths() == &kFast;
}

}  // namespace tavolen::engine
