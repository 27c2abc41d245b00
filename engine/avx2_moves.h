// The legal moves by AVX2: the move generator's kernel for processors that have it, called by the
// solver's recursion built for those processors (where it is inlined) and through CpuPaths.
#pragma once

#include <immintrin.h>

#include "engine/bitboard.h"

namespace tavolen::engine {

// Result: as LegalMoves. The four directions at once, one in each 64-bit lane: steps of 1, 8, 9 and 7
// cells, toward higher cells (shifted left) and toward lower ones (shifted right). The runs of other's
// discs next to own's grow one cell a step, through discs off the a and h columns where a step could wrap
// around the board.
__attribute__((target("avx2"))) inline Bits Avx2LegalMoves(Bits own, Bits other) {
  constexpr long long kInner = 0x7e7e7e7e7e7e7e7eLL;
  const auto signedOther = static_cast<long long>(other);
  const __m256i steps = _mm256_set_epi64x(7, 9, 8, 1);
  const __m256i through =
      _mm256_set_epi64x(signedOther & kInner, signedOther & kInner, signedOther, signedOther & kInner);
  const __m256i mine = _mm256_set1_epi64x(static_cast<long long>(own));
  __m256i up = _mm256_and_si256(through, _mm256_sllv_epi64(mine, steps));
  __m256i down = _mm256_and_si256(through, _mm256_srlv_epi64(mine, steps));
  for (int i = 0; i < 5; ++i) {
    up = _mm256_or_si256(up, _mm256_and_si256(through, _mm256_sllv_epi64(up, steps)));
    down = _mm256_or_si256(down, _mm256_and_si256(through, _mm256_srlv_epi64(down, steps)));
  }
  const __m256i reach = _mm256_or_si256(_mm256_sllv_epi64(up, steps), _mm256_srlv_epi64(down, steps));
  const __m128i half = _mm_or_si128(_mm256_castsi256_si128(reach), _mm256_extracti128_si256(reach, 1));
  const auto moves = static_cast<Bits>(_mm_cvtsi128_si64(_mm_or_si128(half, _mm_unpackhi_epi64(half, half))));
  return moves & ~(own | other);
}

}  // namespace tavolen::engine
