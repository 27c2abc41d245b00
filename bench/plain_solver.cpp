/*
 * Finds the best final disc difference by searching legal moves to the end of the game. Search
 * builds each child position with Turned, swaps the two sides so that own is again the side to
 * move, and negates the score that comes back. The whole position travels in the two sets; nothing
 * is kept between calls.
 */
#include "bench/plain_solver.h"

#include <algorithm>
#include <bit>

namespace tavolen::bench {

namespace {

using Set = std::uint64_t;

// Result: the discs of other turned over when own plays on cell (none when that is no move).
Set Turned(Set own, Set other, int cell) {
  Set turned = 0;
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if (dr == 0 && dc == 0) continue;
      Set line = 0;
      int c = cell % 8 + dc;
      int r = cell / 8 + dr;
      while (c >= 0 && c < 8 && r >= 0 && r < 8 && (other >> (r * 8 + c) & 1)) {
        line |= Set{1} << (r * 8 + c);
        c += dc;
        r += dr;
      }
      // A walk that stopped at the edge or on an empty cell turns nothing; it must end on one of
      // own's discs.
      if (line != 0 && c >= 0 && c < 8 && r >= 0 && r < 8 && (own >> (r * 8 + c) & 1)) turned |= line;
    }
  }
  return turned;
}

// Result: the number of moves own has.
int MoveCount(Set own, Set other) {
  int count = 0;
  const Set empty = ~(own | other);
  for (int cell = 0; cell < 64; ++cell) count += (empty >> cell & 1) && Turned(own, other, cell) != 0;
  return count;
}

int Final(Set own, Set other) {
  const int mine = std::popcount(own);
  const int theirs = std::popcount(other);
  const int empty = 64 - mine - theirs;
  // With 40 discs to 20 and 4 cells empty the score is 20 + 4 = 24; a draw stays 0.
  return mine > theirs ? mine - theirs + empty : mine < theirs ? mine - theirs - empty : 0;
}

struct Child {
  Set own;
  Set other;
  int replies;
};

int Search(Set own, Set other, int alpha, int beta, bool passed) {
  Child children[64];
  int count = 0;
  const Set empty = ~(own | other);
  for (int cell = 0; cell < 64; ++cell) {
    if (!(empty >> cell & 1)) continue;
    const Set turned = Turned(own, other, cell);
    if (turned == 0) continue;
    const Set nextOwn = own | turned | (Set{1} << cell);
    const Set nextOther = other & ~turned;
    // With 6 empty cells or fewer, replies stays 0 and the stable sort leaves the children in cell
    // order.
    children[count++] =
        Child{nextOther, nextOwn, std::popcount(empty) > 6 ? MoveCount(nextOther, nextOwn) : 0};
  }
  // A full board lands here too: it passes once, and the second pass in a row scores it.
  if (count == 0) return passed ? Final(own, other) : -Search(other, own, -beta, -alpha, true);
  std::stable_sort(children, children + count,
                   [](const Child& a, const Child& b) { return a.replies < b.replies; });
  int best = -65;
  for (int i = 0; i < count && best < beta; ++i) {
    const int score = -Search(children[i].own, children[i].other, -beta, -std::max(alpha, best), false);
    best = std::max(best, score);
  }
  return best;
}

}  // namespace

int PlainSolve(std::uint64_t own, std::uint64_t other, int alpha, int beta) {
  return Search(own, other, alpha, beta, false);
}

}  // namespace tavolen::bench
