// Kernels of the move generator written for the processor's own instructions (population count, AVX2),
// chosen once when first asked for by what the processor reports (cpuid); every x86-64 processor has the
// plain ones, which the program is built for.
#pragma once

#include "engine/bitboard.h"

namespace tavolen::engine {

struct CpuPaths {
  const char* name;
  int (*count)(Bits set);                    // as Count
  Bits (*legalMoves)(Bits own, Bits other);  // as LegalMoves
};

// Result: the plain kernels, for any x86-64 processor.
const CpuPaths& PlainPaths();

// Result: the kernels for this processor's instructions: population count where it has popcnt, the moves
// by AVX2 where it has that too; the plain ones elsewhere.
const CpuPaths& ChosenPaths();

// Result: whether this processor has the instructions of the fast kernels (popcnt and AVX2).
bool HasFastPaths();

}  // namespace tavolen::engine
