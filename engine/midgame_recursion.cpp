// The midgame search's recursion: built once for each path of midgame_recursion.h.
#include "engine/midgame_recursion.h"

#include <cmath>

#include "engine/selective_cuts.h"

TAVOLEN_PATH_CODE_BEGIN

namespace tavolen::engine {

template <class Path>
int MidgameSearch::Recursion<Path>::Search(const Position& position, int depth, int alpha, int beta) {
  // This 0 is no score: after an abort, SearchMoves and SearchRoot discard it before it can become
  // their best or reach the table.
  if (control_.CountNodeAndCheck()) return 0;
  if (depth <= 0) return evaluate_(position);
  table_.Prefetch(position);
  const Bits moves = Path::Moves(position.mover, position.opponent);
  if (moves == 0) return SearchNoMoves(position, depth, alpha, beta);
  return SearchMoves(position, moves, depth, alpha, beta);
}

template <class Path>
int MidgameSearch::Recursion<Path>::SearchNoMoves(const Position& position, int depth, int alpha, int beta) {
  if (Path::Moves(position.opponent, position.mover) == 0) return TerminalScore(FinalScore(position));
  // A pass uses up no depth. It cannot repeat endlessly, because the opponent was just found to
  // have a move.
  return -Search(position.Passed(), depth, -beta, -alpha);
}

template <class Path>
int MidgameSearch::Recursion<Path>::SearchMoves(const Position& position, Bits moves, int depth, int alpha,
                                                int beta) {
  const int originalAlpha = alpha;
  int hashMove = -1;
  if (HashEntry entry; table_.Find(position, &entry)) {
    hashMove = entry.move;
    // A shallower entry still supplies its move, but its bounds are not used. With window (100,
    // 101), a deep enough entry with lower 250 returns 250 at once.
    if (entry.Depth() >= depth) {
      if (entry.lower >= beta) return entry.lower;
      if (entry.upper <= alpha) return entry.upper;
      if (entry.lower == entry.upper) return entry.lower;
    }
  }
  if (int cut; selective_ && depth >= kFirstCutDepth && CutsOff(position, depth, alpha, beta, &cut))
    return cut;
  MoveList list;
  ListMoves(position, moves, &list);
  // The table's move first, the rest by mobility (where the children search deep enough to pay for it).
  if (hashMove >= 0) PutFirst(&list, hashMove);
  // The table's move keeps key 0 and stays at index 0, so keys and selection start after it.
  // Without one, hashMove is -1, which matches no cell, and ordering starts at 0.
  const int ordered = list.move[0].cell == hashMove ? 1 : 0;
  // At depth 1 the children are evaluated straight away, so the moves stay in ListMoves' order.
  if (depth >= 2) {
    for (int i = ordered; i < list.count; ++i) {
      const Position& child = list.move[i].child;
      list.move[i].key = MobilityKeyOf(list.move[i], Path::Moves(child.mover, child.opponent));
    }
  }
  int best = -kInfinity;
  int bestMove = -1;
  for (int i = 0; i < list.count; ++i) {
    if (depth >= 2 && i >= ordered) BringBestForward(&list, i);
    const Position& child = list.move[i].child;
    int score;
    if (i == 0) {
      score = -Search(child, depth - 1, -beta, -alpha);
    } else {
      score = -Search(child, depth - 1, -alpha - 1, -alpha);
      if (score > alpha && score < beta) score = -Search(child, depth - 1, -beta, -alpha);
    }
    // Leaving before the Store keeps scores of an aborted search out of the table.
    if (control_.Aborted()) return 0;
    if (score > best) {
      best = score;
      bestMove = list.move[i].cell;
    }
    if (score > alpha) alpha = score;
    if (alpha >= beta) break;
  }
  // The window as it was on entry decides what best proves, since alpha may have risen. For (0,
  // 100), a best of 40 is exact and stored as both bounds, -30 is only an upper bound and 120 only
  // a lower one.
  const int lower = best > originalAlpha ? best : -kInfinity;
  const int upper = best < beta ? best : kInfinity;
  table_.Store(position, depth, lower, upper, bestMove);
  return best;
}

template <class Path>
bool MidgameSearch::Recursion<Path>::CutsOff(const Position& position, int depth, int alpha, int beta,
                                             int* score) {
  // The model relates a deep score to a shallow one as slope * shallow + offset, so each test
  // solves for the shallow score that puts the deep one a margin beyond the window.
  const CutModel model = CutModelOf(depth, position.EmptyCount());
  const double margin = kCutConfidence * model.spread;
  if (beta < kEvaluationLimit) {
    // With slope 1, offset 0, margin 150 and beta 200, the shallow search must reach 350, tested
    // by the null window (349, 350). Rounding up never loosens the demand.
    const int bound = static_cast<int>(std::ceil((beta + margin - model.offset) / model.slope));
    if (bound < kEvaluationLimit && Search(position, model.shallowDepth, bound - 1, bound) >= bound) {
      *score = beta;
      return true;
    }
  }
  if (alpha > -kEvaluationLimit) {
    // The mirror case rounds down: alpha 200 with the same model needs a shallow score of at most
    // 50, tested by (50, 51).
    const int bound = static_cast<int>(std::floor((alpha - margin - model.offset) / model.slope));
    if (bound > -kEvaluationLimit && Search(position, model.shallowDepth, bound, bound + 1) <= bound) {
      *score = alpha;
      return true;
    }
  }
  return false;
}

// Member by member, so that GCC builds them under the markers' target (endgame_search.cpp says why).
template MidgameSearch::Recursion<TAVOLEN_PATH>::Recursion(MidgameSearch&);
template int MidgameSearch::Recursion<TAVOLEN_PATH>::Search(const Position&, int, int, int);
template int MidgameSearch::Recursion<TAVOLEN_PATH>::SearchMoves(const Position&, Bits, int, int, int);
template int MidgameSearch::Recursion<TAVOLEN_PATH>::SearchNoMoves(const Position&, int, int, int);
template bool MidgameSearch::Recursion<TAVOLEN_PATH>::CutsOff(const Position&, int, int, int, int*);

}  // namespace tavolen::engine

TAVOLEN_PATH_CODE_END
