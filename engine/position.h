// A position as the engine searches it: the discs of the side to move and of its opponent.
#pragma once

#include "engine/bitboard.h"

namespace tavolen::engine {

struct Position {
  Bits mover = 0;
  Bits opponent = 0;

  Bits Empty() const { return ~(mover | opponent); }
  int EmptyCount() const { return 64 - Count(mover | opponent); }
  // The same discs with the other side to move.
  Position Passed() const { return Position{opponent, mover}; }
  // Result: the position after the mover places a disc on cell, turning over flips; the opponent moves next.
  Position Played(int cell, Bits flips) const {
    return Position{opponent ^ flips, mover ^ flips ^ (Bits{1} << cell)};
  }
  bool operator==(const Position&) const = default;
};

// The start position with Black to move: White on d4 and e5, Black on e4 and d5.
inline constexpr Position kStartPosition{BitAt(4, 3) | BitAt(3, 4), BitAt(3, 3) | BitAt(4, 4)};

// Result: the final disc difference for the mover of a finished game; the empty cells go to the winner.
inline int FinalScore(const Position& position) {
  const int mover = Count(position.mover);
  const int opponent = Count(position.opponent);
  const int empty = 64 - mover - opponent;
  if (mover > opponent) return mover - opponent + empty;
  if (mover < opponent) return mover - opponent - empty;
  return 0;
}

}  // namespace tavolen::engine
