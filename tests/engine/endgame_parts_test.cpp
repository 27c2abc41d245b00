// The endgame solver's quick parts against plain ways of finding the same: the last move's discs counted by
// line tables against the discs Flips turns, and the quadrants' parity by folding against counting.
#include <gtest/gtest.h>

#include "engine/endgame_order.h"
#include "engine/last_flips.h"
#include "engine/random.h"

namespace tavolen::engine {
namespace {

// Each cell in turn as the one empty cell of a full board whose discs are random, sparse or dense for the
// mover: the count equals the discs Flips turns over, for the mover and for the opponent.
TEST(LastFlipsTest, CountsTheDiscsThatFlipsTurnsOver) {
  Random random(5);
  int turning = 0;
  for (int board = 0; board < 6000; ++board) {
    const int cell = board % 64;
    const Bits bit = Bits{1} << cell;
    Bits own = random.Next();
    if (board % 3 == 1) own &= random.Next();
    if (board % 3 == 2) own |= random.Next();
    own &= ~bit;
    const Bits other = ~own & ~bit;
    ASSERT_EQ(CountLastFlips(own, cell), Count(Flips(own, other, cell))) << "board " << board;
    ASSERT_EQ(CountLastFlips(other, cell), Count(Flips(other, own, cell))) << "board " << board;
    turning += Flips(own, other, cell) != 0;
  }
  EXPECT_GT(turning, 3000);
}

// Result: the empty cells of the quadrants (4 x 4 corners of the board) holding an odd number of them,
// counted cell by cell.
Bits OddQuadrantsByCounting(Bits empty) {
  Bits odd = 0;
  for (int cell = 0; cell < 64; ++cell) {
    int count = 0;
    for (int other = 0; other < 64; ++other) {
      const bool sameQuadrant = (other % 8 < 4) == (cell % 8 < 4) && (other / 8 < 4) == (cell / 8 < 4);
      count += sameQuadrant && (empty >> other & 1) != 0;
    }
    if ((empty >> cell & 1) != 0 && count % 2 == 1) odd |= Bits{1} << cell;
  }
  return odd;
}

TEST(OddQuadrantsTest, AgreesWithCountingTheEmptyCellsOfEachQuadrant) {
  Random random(6);
  for (int i = 0; i < 2000; ++i) {
    const Bits empty = i % 2 == 0 ? random.Next() & random.Next() : random.Next();
    ASSERT_EQ(endgame::OddQuadrants(empty), OddQuadrantsByCounting(empty)) << "set " << i;
  }
}

}  // namespace
}  // namespace tavolen::engine
