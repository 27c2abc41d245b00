// The board's eight symmetries on sets of cells, and the one form that a position and its seven images
// share, so that moves leading to mirror images of one position are known to be worth the same.
#pragma once

#include "engine/pattern_pieces.h"
#include "engine/position.h"

namespace tavolen::engine {

// Result: set with its columns mirrored (a <-> h).
constexpr Bits MirroredColumns(Bits set) {
  set = ((set >> 1) & 0x5555555555555555ULL) | ((set & 0x5555555555555555ULL) << 1);
  set = ((set >> 2) & 0x3333333333333333ULL) | ((set & 0x3333333333333333ULL) << 2);
  return ((set >> 4) & 0x0f0f0f0f0f0f0f0fULL) | ((set & 0x0f0f0f0f0f0f0f0fULL) << 4);
}

// Result: set with its rows mirrored (1 <-> 8).
constexpr Bits MirroredRows(Bits set) {
  return __builtin_bswap64(set);
}

// Result: set moved by symmetry (0 to 7): bit 0 mirrors the columns, bit 1 the rows, bit 2 swaps rows
// and columns (after the mirrors).
constexpr Bits SymmetricSet(Bits set, int symmetry) {
  if (symmetry & 1) set = MirroredColumns(set);
  if (symmetry & 2) set = MirroredRows(set);
  if (symmetry & 4) set = patterns::Transposed(set);
  return set;
}

// Result: the least of position's eight images (by the mover's discs, then the opponent's): the same
// for a position and each of its mirror images.
constexpr Position CanonicalPosition(const Position& position) {
  Position least = position;
  for (int symmetry = 1; symmetry < 8; ++symmetry) {
    const Position image{SymmetricSet(position.mover, symmetry), SymmetricSet(position.opponent, symmetry)};
    if (image.mover < least.mover || (image.mover == least.mover && image.opponent < least.opponent)) {
      least = image;
    }
  }
  return least;
}

}  // namespace tavolen::engine
