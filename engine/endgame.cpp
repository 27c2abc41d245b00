#include "engine/endgame.h"

#include "engine/endgame_order.h"
#include "engine/midgame.h"
#include "engine/stability.h"

namespace tavolen::engine {

using namespace endgame;

namespace {

// The midgame search that guesses the score for the first exact window looks this many moves ahead.
constexpr int kEstimateDepth = 6;

// Result: the disc difference that a midgame search's score stands for.
int DiscsOfSearchScore(int score) {
  if (score >= kWinMargin) return (score - kWinMargin) / 100;
  if (score <= -kWinMargin) return (score + kWinMargin) / 100;
  return score / 100;
}

}  // namespace

Solution EndgameSolver::SolveRoot(const Position& position, bool winLossDrawOnly, int preferred) {
  table_.NextSearch();
  Solution solution = SolveFromRoot(position, winLossDrawOnly, preferred);
  if (winLossDrawOnly) {
    // Every final score is even: a win is at least 2, a loss at most -2.
    if (solution.exact) {
      solution.lower = solution.score > 0 ? 2 : solution.score < 0 ? -64 : 0;
      solution.upper = solution.score > 0 ? 64 : solution.score < 0 ? -2 : 0;
    }
    solution.score = solution.score > 0 ? 1 : solution.score < 0 ? -1 : 0;
  } else if (solution.exact) {
    solution.lower = solution.upper = solution.score;
  }
  return solution;
}

int EndgameSolver::Solve(const Position& position, int alpha, int beta) {
  return Search(position, position.EmptyCount(), alpha, beta);
}

Solution EndgameSolver::SolveFromRoot(const Position& position, bool winLossDrawOnly, int preferred) {
  const Bits moves = LegalMoves(position.mover, position.opponent);
  if (moves == 0) {
    const int score = winLossDrawOnly ? Solve(position, -1, 1) : Solve(position, -65, 65);
    return Solution{-1, score, !control_.Aborted()};
  }
  const int empties = position.EmptyCount();
  MoveList list;
  ListMoves(position, moves, &list);
  OrderMoves(&list, empties, preferred);
  // Win, loss or draw first: a null window around zero is quicker than the whole range.
  const Solution sign = SolveWindow(&list, empties, -1, 1);
  if (winLossDrawOnly || !sign.exact || sign.score == 0) return sign;
  return SolveExact(&list, empties, sign);
}

Solution EndgameSolver::SolveExact(MoveList* list, int empties, const Solution& sign) {
  // Null windows around a guess, each around one even score (every final score is even), moving to the
  // bound the last one found until the bounds meet. known: a move reaching the lower bound.
  Solution known = sign;
  int lower = sign.score > 0 ? 2 : -64;
  int upper = sign.score > 0 ? 64 : -2;
  int guess = EstimateScore(*list, empties, lower, upper);
  while (lower < upper) {
    const Solution found = SolveWindow(list, empties, guess - 1, guess + 1);
    if (!found.exact) return Solution{known.move, lower, false, lower, upper};
    if (found.score == guess) return found;
    if (found.score > guess) {
      lower = found.score;
      known = found;
    } else {
      upper = found.score;
    }
    guess = found.score > guess ? lower : upper;
  }
  return Solution{known.move, lower, true};
}

int EndgameSolver::EstimateScore(const MoveList& list, int empties, int lower, int upper) {
  // A copy, so that the root keeps the order the win, loss or draw solve gave it.
  MoveList ordered = list;
  MidgameSearch search(orderingTable_, control_, ordering_);
  const int score =
      search.SearchRoot(&ordered, empties < kEstimateDepth ? empties : kEstimateDepth, -kInfinity, kInfinity);
  const int discs = DiscsOfSearchScore(score);
  const int guess = discs < lower ? lower : discs > upper ? upper : discs;
  return guess % 2 == 0 ? guess : guess - 1;
}

Solution EndgameSolver::SolveWindow(MoveList* list, int empties, int alpha, int beta) {
  BestMove best;
  SearchList(list, empties, alpha, beta, &best);
  if (best.move < 0) return Solution{list->move[0].cell, -65, false};
  PutFirst(list, best.move);
  return Solution{best.move, best.score, !control_.Aborted()};
}

int EndgameSolver::Search(const Position& position, int empties, int alpha, int beta) {
  if (control_.CountNodeAndCheck()) return 0;
  if (empties == 0) return FinalScore(position);
  if (empties <= kFewEmpties) return SolveFew(position, alpha, beta);
  if (empties < kSortedEmpties) return SolveShallow(position, empties, alpha, beta);
  const Bits moves = LegalMoves(position.mover, position.opponent);
  if (moves == 0) return SolvePassed(position, empties, alpha, beta);
  return SolveSorted(position, moves, empties, alpha, beta);
}

int EndgameSolver::SearchChild(const ScoredMove& move, int empties, int alpha, int beta) {
  // The ordering has found the child's moves already: a child with some goes straight to its search.
  if (empties < kSortedEmpties || move.replies == 0) return Search(move.child, empties, alpha, beta);
  if (control_.CountNodeAndCheck()) return 0;
  return SolveSorted(move.child, move.replies, empties, alpha, beta);
}

int EndgameSolver::SolvePassed(const Position& position, int empties, int alpha, int beta) {
  if (LegalMoves(position.opponent, position.mover) == 0) return FinalScore(position);
  return -Search(position.Passed(), empties, -beta, -alpha);
}

int EndgameSolver::SolveSorted(const Position& position, Bits moves, int empties, int alpha, int beta) {
  const bool hashed = empties >= kHashedEmpties;
  int hashMove = -1;
  int score = 0;
  if (hashed && ProbeTable(position, &alpha, &beta, &hashMove, &score)) return score;
  if (CutByStability(position, &alpha, &beta, &score)) return score;
  // The table's move first, before the other moves are listed: it often cuts off alone.
  BestMove best;
  if (hashMove >= 0 && (moves >> hashMove & 1) != 0) {
    const ScoredMove move{
        hashMove, position.Played(hashMove, Flips(position.mover, position.opponent, hashMove)), 0, 0};
    best = BestMove{-SearchChild(move, empties - 1, -beta, -alpha), hashMove};
    moves &= ~(Bits{1} << hashMove);
  }
  if (best.score < beta && moves != 0 && !control_.Aborted()) {
    best = SearchRest(position, moves, empties, best.score > alpha ? best.score : alpha, beta, best);
  }
  if (hashed && !control_.Aborted()) {
    table_.Store(position, empties, best.score > alpha ? best.score : -64,
                 best.score < beta ? best.score : 64, best.move);
  }
  return best.score;
}

EndgameSolver::BestMove EndgameSolver::SearchRest(const Position& position, Bits moves, int empties,
                                                  int alpha, int beta, BestMove best) {
  MoveList list;
  ListMoves(position, moves, &list);
  if (empties >= kChildCutEmpties) {
    const BestMove cut = CutByChildren(list, beta);
    if (cut.move >= 0) return cut;
  }
  OrderMoves(&list, empties, -1);
  SearchList(&list, empties, alpha, beta, &best);
  return best;
}

bool EndgameSolver::ProbeTable(const Position& position, int* alpha, int* beta, int* hashMove, int* score) {
  HashEntry entry;
  if (!table_.Find(position, &entry)) return false;
  *hashMove = entry.move;
  if (entry.lower >= *beta || entry.lower == entry.upper) {
    *score = entry.lower;
    return true;
  }
  if (entry.upper <= *alpha) {
    *score = entry.upper;
    return true;
  }
  if (entry.lower > *alpha) *alpha = entry.lower;
  if (entry.upper < *beta) *beta = entry.upper;
  return false;
}

bool EndgameSolver::CutByStability(const Position& position, int* alpha, int* beta, int* score) {
  // The opponent's stable discs cap the mover's score: cut off when even that cap is no better than alpha.
  // Only a window whose beta lies above the cap of all the opponent's discs stable can gain from it.
  if (64 - 2 * Count(position.opponent) >= *beta) return false;
  // Far from the end few discs are stable yet: below a beta of 2 * empties - 20 the search measured no
  // cutoff worth finding the stable discs for.
  if (*beta < 2 * position.EmptyCount() - 20) return false;
  const int cap =
      64 - 2 * Count(StableDiscs(position.opponent, FindFullLines(position.mover | position.opponent)));
  if (cap <= *alpha) {
    *score = cap;
    return true;
  }
  if (cap < *beta) *beta = cap;
  return false;
}

EndgameSolver::BestMove EndgameSolver::CutByChildren(const MoveList& list, int beta) {
  // A child already known to be bad enough for the opponent cuts off before any search.
  for (int i = 0; i < list.count; ++i) {
    HashEntry entry;
    if (table_.Find(list.move[i].child, &entry) && -entry.upper >= beta) {
      return BestMove{-entry.upper, list.move[i].cell};
    }
  }
  return BestMove{};
}

void EndgameSolver::SearchList(MoveList* list, int empties, int alpha, int beta, BestMove* best) {
  // Unless the table's move was searched already, the first move gets the whole window.
  int first = 0;
  if (best->move < 0) {
    const ScoredMove& move = list->move[0];
    const int score = -SearchChild(move, empties - 1, -beta, -alpha);
    if (control_.Aborted()) return;
    *best = BestMove{score, move.cell};
    if (score >= beta) return;
    if (score > alpha) alpha = score;
    first = 1;
  }
  SearchLaterMoves(list, first, empties, alpha, beta, best);
}

void EndgameSolver::SearchLaterMoves(MoveList* list, int first, int empties, int alpha, int beta,
                                     BestMove* best) {
  // Each later move gets a null window first, and the whole one only when it beats the best so far.
  if (CanSplit(list->count - first, empties) && Split(list, first, empties, alpha, beta, best)) return;
  for (int i = first; i < list->count; ++i) {
    const ScoredMove& move = list->move[i];
    int score = -SearchChild(move, empties - 1, -alpha - 1, -alpha);
    if (score > alpha && score < beta) score = -SearchChild(move, empties - 1, -beta, -alpha);
    if (control_.Aborted()) return;
    if (score > best->score) {
      *best = BestMove{score, move.cell};
      if (score > alpha) alpha = score;
      if (alpha >= beta) return;
    }
  }
}

}  // namespace tavolen::engine
