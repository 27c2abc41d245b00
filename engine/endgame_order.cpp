#include "engine/endgame_order.h"

#include "engine/endgame.h"
#include "engine/midgame.h"

namespace tavolen::engine {

namespace endgame {

namespace {

// A shallow search's score (hundredths of a disc) weighs this much against the fastest-first key: a
// reply more for the opponent weighs as much as 2.4 discs of the search's score.
constexpr int kSearchWeight = 1;
constexpr int kFastestFirstWeight = 15;
// The shallow search looks one move ahead at kEvaluatedEmpties empty cells, one more for every two
// empty cells beyond, up to this many.
constexpr int kDeepestOrdering = 4;

// The X cells, diagonally inside the corners.
constexpr Bits kXCells = 0x0042000000004200ULL;

// Result: whether the move is to an X cell whose corner is still empty (a corner it may give away).
bool OpensCorner(Bits cellBit, Bits empty) {
  const Bits corner = ((cellBit << 9) | (cellBit >> 9) | (cellBit << 7) | (cellBit >> 7)) & kCorners;
  return (cellBit & kXCells) != 0 && (corner & empty) != 0;
}

}  // namespace

int OrderingDepth(int empties) {
  const int depth = 1 + (empties - kEvaluatedEmpties) / 2;
  return depth < kDeepestOrdering ? depth : kDeepestOrdering;
}

Bits OddQuadrants(Bits empty) {
  // Folds each 4 x 4 quadrant onto its top left cell: cells a1, e1, a5 and e5 end up holding the parity of
  // their quadrant's empty cells; each of these bits then spreads over its quadrant.
  Bits folded = empty ^ (empty >> 8);
  folded ^= folded >> 16;
  folded ^= folded >> 1;
  folded ^= folded >> 2;
  return (folded & 0x0000001100000011ULL) * 0x000000000f0f0f0fULL & empty;
}

int FastestFirstKey(ScoredMove* move, Bits odd) {
  const Position& child = move->child;
  const Bits cellBit = Bits{1} << move->cell;
  move->replies = LegalMoves(child.mover, child.opponent);
  int key = -16 * (Count(move->replies) + Count(move->replies & kCorners));
  if (cellBit & kCorners) key += 8;
  if (cellBit & odd) key += 4;
  if (OpensCorner(cellBit, child.Empty())) key -= 16;
  // The empty cells next to the mover's discs are the opponent's moves to come.
  key -= 4 * Count(Neighbours(child.opponent, child.Empty()));
  return key;
}

}  // namespace endgame

using namespace endgame;

void EndgameSolver::OrderMoves(MoveList* list, int empties, int hashMove) {
  const Bits empty = list->move[0].child.Empty() | Bits{1} << list->move[0].cell;
  const Bits odd = OddQuadrants(empty);
  for (int i = 0; i < list->count; ++i) list->move[i].key = FastestFirstKey(&list->move[i], odd);
  if (empties >= kEvaluatedEmpties) OrderBySearch(list, OrderingDepth(empties));
  SortMoves(list);
  if (hashMove >= 0) PutFirst(list, hashMove);
}

void EndgameSolver::OrderBySearch(MoveList* list, int depth) {
  MidgameSearch search(orderingTable_, control_, ordering_);
  for (int i = 0; i < list->count; ++i) {
    ScoredMove& move = list->move[i];
    const int score = -search.Search(move.child, depth - 1, -kInfinity, kInfinity);
    move.key = kSearchWeight * score + kFastestFirstWeight * move.key;
  }
}

}  // namespace tavolen::engine
