/*
 * Counts move sequences with one recursive template, which both entry points call with their own
 * counting and move generation; the flips come from the same Flips either way.
 */
#include "engine/perft.h"

namespace tavolen::engine {

namespace {

// Perft with the given kernels: count(set) as Count, moves(own, other) as LegalMoves.
template <typename CountOf, typename MovesOf>
std::uint64_t PerftBy(const Position& position, int depth, CountOf count, MovesOf movesOf) {
  if (depth == 0) return 1;
  Bits moves = movesOf(position.mover, position.opponent);
  if (moves == 0) {
    if (movesOf(position.opponent, position.mover) == 0) return 1;
    // The pass uses up one move of depth, unlike in the midgame search.
    return PerftBy(position.Passed(), depth - 1, count, movesOf);
  }
  // The last move is counted without being played: 4 legal moves at depth 1 add 4 at once.
  if (depth == 1) return static_cast<std::uint64_t>(count(moves));
  std::uint64_t total = 0;
  for (; moves != 0; moves &= moves - 1) {
    const int cell = LowestCell(moves);
    total += PerftBy(position.Played(cell, Flips(position.mover, position.opponent, cell)), depth - 1, count,
                     movesOf);
  }
  return total;
}

}  // namespace

std::uint64_t Perft(const Position& position, int depth) {
  return PerftBy(
      position, depth, [](Bits set) { return Count(set); },
      [](Bits own, Bits other) { return LegalMoves(own, other); });
}

std::uint64_t PerftWith(const Position& position, int depth, const CpuPaths& paths) {
  return PerftBy(position, depth, paths.count, paths.legalMoves);
}

}  // namespace tavolen::engine
