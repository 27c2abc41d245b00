/*
 * Runs the root of the search and hands each child to the recursion built for the chosen path.
 */
#include "engine/midgame.h"

#include "engine/midgame_recursion.h"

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
      // Later moves need only prove themselves no better than alpha; one landing inside the window
      // is searched again for its real score.
      score = -Search(child, depth - 1, -alpha - 1, -alpha);
      if (score > alpha && score < beta && !control_.Aborted())
        score = -Search(child, depth - 1, -beta, -alpha);
    }
    // The last child's score is unusable after an abort, so best covers only the moves finished
    // before it.
    if (control_.Aborted()) return best;
    if (score > best) {
      best = score;
      // Only entries up to i shift, so the loop still meets each later move once.
      PutFirst(list, list->move[i].cell);
    }
    if (score > alpha) alpha = score;
    if (alpha >= beta) break;
  }
  return best;
}

int MidgameSearch::Search(const Position& position, int depth, int alpha, int beta) {
  if (fastPath_) return Recursion<FastPath>(*this).Search(position, depth, alpha, beta);
  return Recursion<PlainPath>(*this).Search(position, depth, alpha, beta);
}

}  // namespace tavolen::engine
