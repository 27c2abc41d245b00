#include "engine/endgame_order.h"

#include "engine/endgame.h"
#include "engine/midgame.h"

namespace tavolen::engine {

namespace endgame {

namespace {

constexpr Bits kQuadrants[4] = {0x000000000f0f0f0fULL, 0x00000000f0f0f0f0ULL, 0x0f0f0f0f00000000ULL,
                                0xf0f0f0f000000000ULL};

// A shallow search's score (hundredths of a disc) weighs this much against the fastest-first key.
constexpr int kSearchWeight = 1;
constexpr int kFastestFirstWeight = 60;

}  // namespace

Bits OddQuadrants(Bits empty) {
  Bits odd = 0;
  for (const Bits quadrant : kQuadrants) {
    if (Count(empty & quadrant) % 2 == 1) odd |= quadrant;
  }
  return odd & empty;
}

int FastestFirstKey(ScoredMove* move, Bits odd) {
  const Position& child = move->child;
  const Bits cellBit = Bits{1} << move->cell;
  move->replies = LegalMoves(child.mover, child.opponent);
  int key = -16 * (Count(move->replies) + Count(move->replies & kCorners));
  if (cellBit & kCorners) key += 8;
  if (cellBit & odd) key += 4;
  return key;
}

}  // namespace endgame

using namespace endgame;

void EndgameSolver::OrderMoves(MoveList* list, int empties, int hashMove) {
  const Bits empty = list->move[0].child.Empty() | Bits{1} << list->move[0].cell;
  const Bits odd = OddQuadrants(empty);
  for (int i = 0; i < list->count; ++i) list->move[i].key = FastestFirstKey(&list->move[i], odd);
  if (empties >= kEvaluatedEmpties) OrderBySearch(list, empties >= 18 ? 2 : 1);
  SortMoves(list);
  if (hashMove >= 0) PutFirst(list, hashMove);
}

void EndgameSolver::OrderBySearch(MoveList* list, int depth) {
  MidgameSearch search(orderingTable_, control_);
  for (int i = 0; i < list->count; ++i) {
    ScoredMove& move = list->move[i];
    const int score = -search.Search(move.child, depth - 1, -kInfinity, kInfinity);
    move.key = kSearchWeight * score + kFastestFirstWeight * move.key;
  }
}

}  // namespace tavolen::engine
