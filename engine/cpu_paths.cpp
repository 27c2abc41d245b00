#include "engine/cpu_paths.h"

#include <cpuid.h>

#include <cstdlib>
#include <cstring>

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

constexpr CpuPaths kPlain{"plain x86-64", PlainCount, PlainLegalMoves, false};
constexpr CpuPaths kPopcnt{"popcnt", PopcntCount, PlainLegalMoves, false};
constexpr CpuPaths kAvx2{"popcnt and AVX2", PopcntCount, Avx2LegalMoves, false};
constexpr CpuPaths kFast{"popcnt, BMI2 and AVX2", PopcntCount, Avx2LegalMoves, true};

// Result: whether the environment asks for the plain kernels (TAVOLEN_CPU_PATHS=plain).
bool PlainAsked() {
  const char* asked = std::getenv("TAVOLEN_CPU_PATHS");
  return asked != nullptr && std::strcmp(asked, "plain") == 0;
}

// Result: whether the processor has lzcnt (cpuid's extended leaf 0x80000001, ecx bit 5), which not every
// compiler's __builtin_cpu_supports can name.
bool HasLzcnt() {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1u << 5)) != 0;
}

const CpuPaths& Choose() {
  __builtin_cpu_init();
  if (PlainAsked() || !__builtin_cpu_supports("popcnt")) return kPlain;
  if (!__builtin_cpu_supports("avx2")) return kPopcnt;
  // The instructions the searches' recursions are built for besides (recursion_paths.h).
  const bool bitManipulation =
      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && HasLzcnt();
  return bitManipulation ? kFast : kAvx2;
}

}  // namespace

const CpuPaths& PlainPaths() {
  return kPlain;
}

const CpuPaths& ChosenPaths() {
  static const CpuPaths& chosen = Choose();
  return chosen;
}

const char* SolverPathName() {
  return ChosenPaths().recursions ? ChosenPaths().name : kPlain.name;
}

bool HasFastPaths() {
  return ChosenPaths().legalMoves == &Avx2LegalMoves;
}

}  // namespace tavolen::engine
