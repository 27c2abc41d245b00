#include "engine/midgame.h"

#include <cmath>

#include "engine/selective_cuts.h"

namespace tavolen::engine {

int TerminalScore(int discDifference) {
  if (discDifference > 0) return kWinMargin + 100 * discDifference;
  if (discDifference < 0) return -kWinMargin + 100 * discDifference;
  return 0;
}

int MidgameSearch::SearchRoot(MoveList* list, int depth, int alpha, int beta) {
  int best = -kInfinity;
  for (int i = 0; i < list->count; ++i) {
    const Position& child = list->move[i].child;
    int score;
    if (i == 0) {
      score = -Search(child, depth - 1, -beta, -alpha);
    } else {
      score = -Search(child, depth - 1, -alpha - 1, -alpha);
      if (score > alpha && score < beta && !control_.Aborted())
        score = -Search(child, depth - 1, -beta, -alpha);
    }
    if (control_.Aborted()) return best;
    if (score > best) {
      best = score;
      PutFirst(list, list->move[i].cell);
    }
    if (score > alpha) alpha = score;
    if (alpha >= beta) break;
  }
  return best;
}

int MidgameSearch::Search(const Position& position, int depth, int alpha, int beta) {
  if (control_.CountNodeAndCheck()) return 0;
  if (depth <= 0) return evaluate_(position);
  table_.Prefetch(position);
  const Bits moves = LegalMoves(position.mover, position.opponent);
  if (moves == 0) return SearchNoMoves(position, depth, alpha, beta);
  return SearchMoves(position, moves, depth, alpha, beta);
}

int MidgameSearch::SearchNoMoves(const Position& position, int depth, int alpha, int beta) {
  if (LegalMoves(position.opponent, position.mover) == 0) return TerminalScore(FinalScore(position));
  return -Search(position.Passed(), depth, -beta, -alpha);
}

int MidgameSearch::SearchMoves(const Position& position, Bits moves, int depth, int alpha, int beta) {
  const int originalAlpha = alpha;
  int hashMove = -1;
  if (HashEntry entry; table_.Find(position, &entry)) {
    hashMove = entry.move;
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
  if (depth >= 2) {
    for (int i = 0; i < list.count; ++i) list.move[i].key = MobilityKey(list.move[i]);
    SortMoves(&list);
  }
  if (hashMove >= 0) PutFirst(&list, hashMove);
  int best = -kInfinity;
  int bestMove = -1;
  for (int i = 0; i < list.count; ++i) {
    const Position& child = list.move[i].child;
    int score;
    if (i == 0) {
      score = -Search(child, depth - 1, -beta, -alpha);
    } else {
      score = -Search(child, depth - 1, -alpha - 1, -alpha);
      if (score > alpha && score < beta) score = -Search(child, depth - 1, -beta, -alpha);
    }
    if (control_.Aborted()) return 0;
    if (score > best) {
      best = score;
      bestMove = list.move[i].cell;
    }
    if (score > alpha) alpha = score;
    if (alpha >= beta) break;
  }
  const int lower = best > originalAlpha ? best : -kInfinity;
  const int upper = best < beta ? best : kInfinity;
  table_.Store(position, depth, lower, upper, bestMove);
  return best;
}

bool MidgameSearch::CutsOff(const Position& position, int depth, int alpha, int beta, int* score) {
  const CutModel model = CutModelOf(depth, position.EmptyCount());
  const double margin = kCutConfidence * model.spread;
  if (beta < kEvaluationLimit) {
    const int bound = static_cast<int>(std::ceil((beta + margin - model.offset) / model.slope));
    if (bound < kEvaluationLimit && Search(position, model.shallowDepth, bound - 1, bound) >= bound) {
      *score = beta;
      return true;
    }
  }
  if (alpha > -kEvaluationLimit) {
    const int bound = static_cast<int>(std::floor((alpha - margin - model.offset) / model.slope));
    if (bound > -kEvaluationLimit && Search(position, model.shallowDepth, bound, bound + 1) <= bound) {
      *score = alpha;
      return true;
    }
  }
  return false;
}

}  // namespace tavolen::engine
