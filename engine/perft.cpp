#include "engine/perft.h"

namespace tavolen::engine {

std::uint64_t Perft(const Position& position, int depth) {
  if (depth == 0) return 1;
  Bits moves = LegalMoves(position.mover, position.opponent);
  if (moves == 0) {
    if (LegalMoves(position.opponent, position.mover) == 0) return 1;
    return Perft(position.Passed(), depth - 1);
  }
  if (depth == 1) return static_cast<std::uint64_t>(Count(moves));
  std::uint64_t total = 0;
  for (; moves != 0; moves &= moves - 1) {
    const int cell = LowestCell(moves);
    total += Perft(position.Played(cell, Flips(position.mover, position.opponent, cell)), depth - 1);
  }
  return total;
}

}  // namespace tavolen::engine
