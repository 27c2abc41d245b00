#include "engine/endgame.h"

#include "engine/evaluation.h"
#include "engine/midgame.h"
#include "engine/stability.h"

namespace tavolen::engine {

namespace {

// Positions with at least this many empty cells keep their bounds in the table.
constexpr int kHashedEmpties = 8;
// Positions with at least this many empty cells order their moves by the opponent's replies; below it, by
// the parity of the board's quadrants alone.
constexpr int kSortedEmpties = 6;
// Positions with at least this many empty cells order their moves by a shallow midgame search; below it,
// by the opponent's replies.
constexpr int kEvaluatedEmpties = 12;
// Windows with alpha at least this look for a cutoff by the opponent's stable discs.
constexpr int kStabilityCutoffAlpha = 8;

constexpr Bits kQuadrants[4] = {0x000000000f0f0f0fULL, 0x00000000f0f0f0f0ULL, 0x0f0f0f0f00000000ULL,
                                0xf0f0f0f000000000ULL};

// Result: the empty cells that lie in a quadrant holding an odd number of empty cells.
Bits OddQuadrants(Bits empty) {
  Bits odd = 0;
  for (const Bits quadrant : kQuadrants) {
    if (Count(empty & quadrant) % 2 == 1) odd |= quadrant;
  }
  return odd & empty;
}

// Result: the ordering key of an endgame move: fewest replies first, then corners, then odd regions.
int FastestFirstKey(const ScoredMove& move, Bits odd) {
  const Position& child = move.child;
  const Bits cellBit = Bits{1} << move.cell;
  int key = -16 * Count(LegalMoves(child.mover, child.opponent));
  if (cellBit & kCorners) key += 8;
  if (cellBit & odd) key += 4;
  return key;
}

}  // namespace

Solution EndgameSolver::SolveRoot(const Position& position, bool winLossDrawOnly, int preferred) {
  table_.NextSearch();
  Solution solution = SolveFromRoot(position, winLossDrawOnly, preferred);
  if (winLossDrawOnly) solution.score = solution.score > 0 ? 1 : solution.score < 0 ? -1 : 0;
  return solution;
}

Solution EndgameSolver::SolveFromRoot(const Position& position, bool winLossDrawOnly, int preferred) {
  const Bits moves = LegalMoves(position.mover, position.opponent);
  if (moves == 0) {
    const int score = winLossDrawOnly ? Solve(position, -1, 1) : Solve(position, -65, 65);
    return Solution{-1, score, !control_.Aborted()};
  }
  MoveList list;
  ListMoves(position, moves, &list);
  const Bits odd = OddQuadrants(position.Empty());
  for (int i = 0; i < list.count; ++i) list.move[i].key = FastestFirstKey(list.move[i], odd);
  SortMoves(&list);
  if (preferred >= 0) PutFirst(&list, preferred);
  // Win, loss or draw first: a null window around zero is quicker than the whole range.
  const Solution sign = SolveWindow(&list, -1, 1);
  if (winLossDrawOnly || !sign.exact || sign.score == 0) return sign;
  if (sign.score > 0) return SolveWindow(&list, 0, 65);
  return SolveWindow(&list, -65, 0);
}

Solution EndgameSolver::SolveWindow(MoveList* list, int alpha, int beta) {
  Solution best{list->move[0].cell, -65, false};
  for (int i = 0; i < list->count; ++i) {
    const Position& child = list->move[i].child;
    int score;
    if (i == 0) {
      score = -Solve(child, -beta, -alpha);
    } else {
      score = -Solve(child, -alpha - 1, -alpha);
      if (score > alpha && score < beta && !control_.Aborted()) score = -Solve(child, -beta, -alpha);
    }
    if (control_.Aborted()) return best;
    if (score > best.score) {
      best.score = score;
      best.move = list->move[i].cell;
      PutFirst(list, best.move);
    }
    if (score > alpha) alpha = score;
    if (alpha >= beta) break;
  }
  best.exact = true;
  return best;
}

void EndgameSolver::OrderBySearch(MoveList* list, int depth) {
  MidgameSearch search(orderingTable_, control_);
  for (int i = 0; i < list->count; ++i) {
    ScoredMove& move = list->move[i];
    move.key = -search.Search(move.child, depth - 1, -kInfinity, kInfinity) -
               200 * Count(LegalMoves(move.child.mover, move.child.opponent));
  }
}

int EndgameSolver::Solve(const Position& position, int alpha, int beta) {
  if (control_.CountNodeAndCheck()) return 0;
  const int empties = position.EmptyCount();
  if (empties == 1) return SolveLastEmpty(position);
  if (empties == 2) return SolveLastTwo(position, alpha, beta);
  if (empties < kSortedEmpties) return SolveShallow(position, alpha, beta);
  const Bits moves = LegalMoves(position.mover, position.opponent);
  if (moves == 0) return SolvePassed(position, alpha, beta);
  return SolveSorted(position, moves, alpha, beta);
}

int EndgameSolver::SolvePassed(const Position& position, int alpha, int beta) {
  if (LegalMoves(position.opponent, position.mover) == 0) return FinalScore(position);
  return -Solve(position.Passed(), -beta, -alpha);
}

int EndgameSolver::SolveLastEmpty(const Position& position) {
  // 63 discs on the board: the result follows from the mover's count and the discs turned.
  const int cell = LowestCell(position.Empty());
  const int mover = Count(position.mover);
  const Bits flips = Flips(position.mover, position.opponent, cell);
  if (flips != 0) return 2 * (mover + Count(flips)) - 62;
  const Bits replies = Flips(position.opponent, position.mover, cell);
  if (replies != 0) return 2 * (mover - Count(replies)) - 64;
  return mover > 31 ? 2 * mover - 62 : 2 * mover - 64;
}

int EndgameSolver::SolveLastTwo(const Position& position, int alpha, int beta) {
  const Bits empty = position.Empty();
  const int first = LowestCell(empty);
  const int second = LowestCell(empty & (empty - 1));
  int best = -65;
  for (const int cell : {first, second}) {
    const Bits flips = Flips(position.mover, position.opponent, cell);
    if (flips == 0) continue;
    control_.CountNodeAndCheck();
    const int score = -SolveLastEmpty(position.Played(cell, flips));
    if (score > best) best = score;
    if (best >= beta) return best;
  }
  if (best != -65) return best;
  if (LegalMoves(position.opponent, position.mover) == 0) return FinalScore(position);
  return -SolveLastTwo(position.Passed(), -beta, -alpha);
}

int EndgameSolver::SolveShallow(const Position& position, int alpha, int beta) {
  const Bits empty = position.Empty();
  const Bits odd = OddQuadrants(empty);
  int best = -65;
  // Cells in odd quadrants first, then the rest; a cell that turns nothing over is no move.
  for (const Bits group : {odd, empty & ~odd}) {
    for (Bits left = group; left != 0; left &= left - 1) {
      const int cell = LowestCell(left);
      const Bits flips = Flips(position.mover, position.opponent, cell);
      if (flips == 0) continue;
      const int score = -Solve(position.Played(cell, flips), -beta, -alpha);
      if (score > best) {
        best = score;
        if (score > alpha) alpha = score;
        if (alpha >= beta) return best;
      }
    }
  }
  if (best == -65) return SolvePassed(position, alpha, beta);
  return best;
}

int EndgameSolver::SolveSorted(const Position& position, Bits moves, int alpha, int beta) {
  const int empties = position.EmptyCount();
  const bool hashed = empties >= kHashedEmpties;
  int hashMove = -1;
  if (hashed) {
    if (const HashEntry* entry = table_.Find(position)) {
      hashMove = entry->move;
      if (entry->lower >= beta) return entry->lower;
      if (entry->upper <= alpha) return entry->upper;
      if (entry->lower > alpha) alpha = entry->lower;
      if (entry->upper < beta) beta = entry->upper;
      if (alpha >= beta) return alpha;
    }
  }
  // The opponent's stable discs cap the mover's score: cut off when even that cap is no better than alpha.
  if (alpha >= kStabilityCutoffAlpha) {
    const int cap =
        64 - 2 * Count(StableDiscs(position.opponent, FindFullLines(position.mover | position.opponent)));
    if (cap <= alpha) return cap;
    if (cap < beta) beta = cap;
  }
  const int originalAlpha = alpha;
  MoveList list;
  ListMoves(position, moves, &list);
  if (hashed) {
    // A child already known to be bad enough for the opponent cuts off before any search.
    for (int i = 0; i < list.count; ++i) {
      const HashEntry* entry = table_.Find(list.move[i].child);
      if (entry != nullptr && -entry->upper >= beta) return -entry->upper;
    }
  }
  const Bits odd = OddQuadrants(position.Empty());
  if (empties >= kEvaluatedEmpties) {
    OrderBySearch(&list, empties >= 18 ? 2 : 1);
  } else {
    for (int i = 0; i < list.count; ++i) list.move[i].key = FastestFirstKey(list.move[i], odd);
  }
  SortMoves(&list);
  if (hashMove >= 0) PutFirst(&list, hashMove);
  int best = -65;
  int bestMove = -1;
  for (int i = 0; i < list.count; ++i) {
    const Position& child = list.move[i].child;
    int score;
    if (i == 0) {
      score = -Solve(child, -beta, -alpha);
    } else {
      score = -Solve(child, -alpha - 1, -alpha);
      if (score > alpha && score < beta) score = -Solve(child, -beta, -alpha);
    }
    if (control_.Aborted()) return 0;
    if (score > best) {
      best = score;
      bestMove = list.move[i].cell;
    }
    if (score > alpha) alpha = score;
    if (alpha >= beta) break;
  }
  if (hashed) {
    const int lower = best > originalAlpha ? best : -64;
    const int upper = best < beta ? best : 64;
    table_.Store(position, empties, lower, upper, bestMove);
  }
  return best;
}

}  // namespace tavolen::engine
