// The two paths that the searches' recursions (the solver's and the midgame search's) are built for: any
// x86-64 processor (the plain path) and processors with popcnt, BMI1, BMI2, LZCNT and AVX2 (the fast
// path: counts by popcnt, lowest and highest cells by TZCNT and LZCNT, shifts by BMI2, the legal moves by
// AVX2). Each recursion's source files are compiled once as they are and once with TAVOLEN_FAST_PATH;
// the code between the markers below is then built for the fast path's instructions. A search chooses its
// path once at its entry (cpu_paths.h), so that no node pays for the choice.
#pragma once

#include "engine/avx2_moves.h"
#include "engine/bitboard.h"

namespace tavolen::engine {

// The kernels each path's recursion calls where the two differ (Count, Flips and the rest are the same
// source, which the fast build compiles to the processor's instructions).
struct PlainPath {
  static Bits Moves(Bits own, Bits other) { return LegalMoves(own, other); }
};
struct FastPath {
  __attribute__((target("avx2"))) static Bits Moves(Bits own, Bits other) {
    return Avx2LegalMoves(own, other);
  }
};

}  // namespace tavolen::engine

// The path that the file being compiled builds, and the markers around its code: in the fast build,
// everything between them (the templates' members and their instantiation, not the headers before them,
// so that no inline function shared with the plain files gets a fast copy) is compiled for the fast
// path's instructions.
// Clang (it builds the fuzzers) has no such pragma: there the fast path's code is built plain, all but its
// AVX2 kernel, and does the same work.
#if defined(TAVOLEN_FAST_PATH) && defined(__clang__)
#define TAVOLEN_PATH FastPath
#define TAVOLEN_PATH_CODE_BEGIN
#define TAVOLEN_PATH_CODE_END
#elif defined(TAVOLEN_FAST_PATH)
#define TAVOLEN_PATH FastPath
#define TAVOLEN_PATH_CODE_BEGIN \
  _Pragma("GCC push_options") _Pragma("GCC target(\"popcnt,bmi,bmi2,lzcnt,avx2\")")
#define TAVOLEN_PATH_CODE_END _Pragma("GCC pop_options")
#else
#define TAVOLEN_PATH PlainPath
#define TAVOLEN_PATH_CODE_BEGIN
#define TAVOLEN_PATH_CODE_END
#endif
