// Kernels of the move generator written for the processor's own instructions (population count, AVX2),
// and whether the searches run their recursions built for them, chosen once when first asked for by what the
// processor reports (cpuid); every x86-64 processor has the plain ones, which the program is built for.
// TAVOLEN_CPU_PATHS=plain in the environment chooses the plain ones on any processor (to compare).
#pragma once

#include "engine/bitboard.h"

namespace tavolen::engine {

struct CpuPaths {
  const char* name;
  int (*count)(Bits set);                    // as Count
  Bits (*legalMoves)(Bits own, Bits other);  // as LegalMoves
  bool recursions;  // the searches' recursions built for popcnt, BMI1, BMI2, LZCNT and AVX2 run here
};

// Result: the plain kernels, for any x86-64 processor.
const CpuPaths& PlainPaths();

// Result: the kernels for this processor's instructions: population count where it has popcnt, the moves
// by AVX2 where it has that too, the searches' recursions for them where it has BMI1, BMI2 and LZCNT as
// well; the plain ones elsewhere (or when the environment asks for them).
const CpuPaths& ChosenPaths();

// Result: the name of the instructions a new solver's recursion is built for: the chosen kernels' name
// where they include the solver's, else the plain ones'.
const char* SolverPathName();

// Result: whether the chosen kernels are the fast ones (popcnt and AVX2).
bool HasFastPaths();

}  // namespace tavolen::engine
