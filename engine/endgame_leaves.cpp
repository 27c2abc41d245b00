// The solver's last empty cells: no move lists and no table, the moves tried in the order of the board's
// quadrants (cells in quadrants with an odd number of empty cells first), and the last move's discs
// counted rather than turned.
// Built once for each path of endgame_recursion.h.
#include "engine/endgame_order.h"
#include "engine/endgame_recursion.h"
#include "engine/last_flips.h"

// Scores are final disc differences for the side to move, so each step down negates the child's
// score and passes the window swapped and negated. SolveShallow hands its children back to Search,
// while SolveFew lists the empty cells once and goes down through SolveCells and SolveLastTwo to
// SolveLastCell. A best of -65, below the lowest real score of -64, means that no move was found;
// the position is then passed or scored as finished.
TAVOLEN_PATH_CODE_BEGIN

namespace tavolen::engine {

using namespace endgame;

namespace {

// Result: the discs own turns over by playing on the empty cell; none when no neighbour is other's.
Bits FlipsNear(Bits own, Bits other, int cell) {
  // A run of turned discs must start right beside the cell, so this cheap test spares the full
  // computation.
  if ((kAdjacency.around[cell] & other) == 0) return 0;
  return Flips(own, other, cell);
}

}  // namespace

template <class Path>
int EndgameSolver::Recursion<Path>::SolveShallow(const Position& position, int empties, int alpha, int beta) {
  const Bits empty = position.Empty();
  const Bits odd = OddQuadrants(empty);
  int best = -65;
  for (const Bits group : {odd, empty & ~odd}) {
    for (Bits left = group; left != 0; left &= left - 1) {
      const int cell = LowestCell(left);
      const Bits flips = FlipsNear(position.mover, position.opponent, cell);
      if (flips == 0) continue;
      const int score = -Search(position.Played(cell, flips), empties - 1, -beta, -alpha);
      if (score > best) {
        best = score;
        if (score > alpha) alpha = score;
        if (alpha >= beta) return best;
      }
    }
  }
  // No move was scored, so alpha is still the caller's and the pass is searched with the whole
  // window.
  if (best == -65) return SolvePassed(position, empties, alpha, beta);
  return best;
}

template <class Path>
int EndgameSolver::Recursion<Path>::SolveFew(const Position& position, int alpha, int beta) {
  const Bits empty = position.Empty();
  const Bits odd = OddQuadrants(empty);
  // The position must have at most kFewEmpties empty cells, or the lists below would overrun.
  int cells[kFewEmpties];
  int count = 0;
  for (Bits left = odd; left != 0; left &= left - 1) cells[count++] = LowestCell(left);
  for (Bits left = empty & ~odd; left != 0; left &= left - 1) cells[count++] = LowestCell(left);
  if (count == 1) return SolveLastCell(position, cells[0]);
  return SolveCells(position, cells, count, alpha, beta);
}

template <class Path>
int EndgameSolver::Recursion<Path>::SolveCells(const Position& position, const int* cells, int count,
                                               int alpha, int beta) {
  if (count == 2) return SolveLastTwo(position, cells, alpha, beta);
  int best = -65;
  int rest[kFewEmpties];
  for (int i = 0; i < count; ++i) {
    const Bits flips = FlipsNear(position.mover, position.opponent, cells[i]);
    if (flips == 0) continue;
    // The other cells, in their order.
    for (int j = 0, k = 0; j < count; ++j) {
      // With three cells and i = 1, rest gets cells 0 and 2: the order set in SolveFew is kept,
      // not worked out again for the child.
      if (j != i) rest[k++] = cells[j];
    }
    const Position child = position.Played(cells[i], flips);
    control_.CountNodeAndCheck();
    const int score = -SolveCells(child, rest, count - 1, -beta, -alpha);
    if (score > best) {
      best = score;
      if (score >= beta) return best;
      if (score > alpha) alpha = score;
    }
  }
  if (best == -65) return SolveCellsPassed(position, cells, count, alpha, beta);
  return best;
}

template <class Path>
int EndgameSolver::Recursion<Path>::SolveLastTwo(const Position& position, const int* cells, int alpha,
                                                 int beta) {
  int best = -65;
  if (const Bits flips = FlipsNear(position.mover, position.opponent, cells[0])) {
    control_.CountNodeAndCheck();
    best = -SolveLastCell(position.Played(cells[0], flips), cells[1]);
    // SolveLastCell takes no window and returns a final score, so alpha matters here only if the
    // mover has to pass.
    if (best >= beta) return best;
  }
  if (const Bits flips = FlipsNear(position.mover, position.opponent, cells[1])) {
    control_.CountNodeAndCheck();
    const int score = -SolveLastCell(position.Played(cells[1], flips), cells[0]);
    if (score > best) best = score;
  }
  if (best == -65) return SolveCellsPassed(position, cells, 2, alpha, beta);
  return best;
}

template <class Path>
int EndgameSolver::Recursion<Path>::SolveCellsPassed(const Position& position, const int* cells, int count,
                                                     int alpha, int beta) {
  for (int i = 0; i < count; ++i) {
    // The pass is made only when the opponent has a move. Without this test, two sides that cannot
    // move would pass to each other without end.
    if (FlipsNear(position.opponent, position.mover, cells[i]) != 0) {
      control_.CountNodeAndCheck();
      return -SolveCells(position.Passed(), cells, count, -beta, -alpha);
    }
  }
  return FinalScore(position);
}

template <class Path>
int EndgameSolver::Recursion<Path>::SolveLastCell(const Position& position, int cell) {
  // 63 discs on the board: the result follows from the mover's count and the discs turned.
  const int mover = Count(position.mover);
  const int flips = CountLastFlips(position.mover, cell);
  // The mover ends with its discs, those turned and the one played: 30 discs and 3 turned make 34
  // against 30, and 2 * 33 - 62 = 4.
  if (flips != 0) return 2 * (mover + flips) - 62;
  const int replies = CountLastFlips(position.opponent, cell);
  // The mover cannot play, so the opponent fills the cell: 30 discs less 3 turned leave 27 against
  // 37, and 2 * 27 - 64 = -10.
  if (replies != 0) return 2 * (mover - replies) - 64;
  // Neither side can play, and the empty cell is counted for the winner: 32 against 31 gives 2, 31
  // against 32 gives -2. With 63 discs there is no draw.
  return mover > 31 ? 2 * mover - 62 : 2 * mover - 64;
}

// The template bodies are visible only here, so callers in other source files link to these
// instantiations for the path being built.
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SolveShallow(const Position&, int, int, int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SolveFew(const Position&, int, int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SolveCells(const Position&, const int*, int, int,
                                                                       int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SolveLastTwo(const Position&, const int*, int,
                                                                         int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SolveCellsPassed(const Position&, const int*, int,
                                                                             int, int);
template int EndgameSolver::Recursion<TAVOLEN_PATH>::SolveLastCell(const Position&, int);

}  // namespace tavolen::engine

TAVOLEN_PATH_CODE_END
