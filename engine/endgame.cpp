#include "engine/endgame.h"

#include "engine/endgame_order.h"
#include "engine/endgame_recursion.h"
#include "engine/midgame.h"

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
  if (fastPath_) return Recursion<FastPath>(*this).Search(position, position.EmptyCount(), alpha, beta);
  return Recursion<PlainPath>(*this).Search(position, position.EmptyCount(), alpha, beta);
}

void EndgameSolver::Serve() {
  if (fastPath_) {
    Recursion<FastPath>(*this).Serve();
  } else {
    Recursion<PlainPath>(*this).Serve();
  }
}

const char* EndgameSolver::PathName() const {
  return fastPath_ ? SolverPathName() : PlainPaths().name;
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
  OrderRootMoves(&list, empties, preferred);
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
  SearchRootMoves(list, empties, alpha, beta, &best);
  if (best.move < 0) return Solution{list->move[0].cell, -65, false};
  PutFirst(list, best.move);
  return Solution{best.move, best.score, !control_.Aborted()};
}

void EndgameSolver::OrderRootMoves(MoveList* list, int empties, int preferred) {
  if (fastPath_) {
    Recursion<FastPath>(*this).OrderMoves(list, empties, preferred);
  } else {
    Recursion<PlainPath>(*this).OrderMoves(list, empties, preferred);
  }
}

void EndgameSolver::SearchRootMoves(MoveList* list, int empties, int alpha, int beta, BestMove* best) {
  if (fastPath_) {
    Recursion<FastPath>(*this).SearchList(list, empties, alpha, beta, best);
  } else {
    Recursion<PlainPath>(*this).SearchList(list, empties, alpha, beta, best);
  }
}

}  // namespace tavolen::engine
