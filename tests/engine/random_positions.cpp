/*
 * Plays uniform-looking random games from the start position, keeping either one position per game
 * at a wanted number of empty cells or each position passed through. One generator runs through
 * all games of a call, so the seed and the order of draws fix the result.
 */
#include "tests/engine/random_positions.h"

#include <random>

namespace tavolen::engine::testing {

namespace {

// Result: the position after a random legal move of its mover (a pass when it has none).
Position RandomMove(const Position& position, std::mt19937_64& random) {
  Bits moves = LegalMoves(position.mover, position.opponent);
  // Returning here also keeps the modulo below from dividing by zero.
  if (moves == 0) return position.Passed();
  // Each step clears the lowest set bit: with 4 moves and a draw of 6, skip is 2 and the
  // third-lowest move remains lowest.
  for (auto skip = random() % static_cast<unsigned>(Count(moves)); skip > 0; --skip) moves &= moves - 1;
  const int cell = LowestCell(moves);
  return position.Played(cell, Flips(position.mover, position.opponent, cell));
}

// Result: 1 when neither side has a legal move, else 0.
int GameOver(const Position& position) {
  return LegalMoves(position.mover, position.opponent) == 0 &&
                 LegalMoves(position.opponent, position.mover) == 0
             ? 1
             : 0;
}

}  // namespace

std::vector<Position> RandomPositions(int count, int empties, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<Position> positions;
  while (static_cast<int>(positions.size()) < count) {
    Position position = kStartPosition;
    while (position.EmptyCount() > empties && !GameOver(position)) position = RandomMove(position, random);
    // Games that end early are dropped and another is played, so empties must be reachable: 0
    // never is, as a full board is over.
    if (position.EmptyCount() == empties && !GameOver(position)) positions.push_back(position);
  }
  return positions;
}

std::vector<Position> PositionsOfRandomGames(int count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<Position> positions;
  for (int game = 0; game < count; ++game) {
    Position position = kStartPosition;
    positions.push_back(position);
    while (!GameOver(position)) {
      position = RandomMove(position, random);
      // A pass adds an entry with the same discs and the sides swapped.
      positions.push_back(position);
    }
  }
  return positions;
}

}  // namespace tavolen::engine::testing
