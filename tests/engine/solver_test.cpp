// The endgame solver against a plain alpha-beta minimax written here on a board of 64 cells, sharing no code
// with the engine: the same exact scores, and best moves that reach them.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>

#include "engine/endgame.h"
#include "engine/stability.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

// A board of cells: 1 the side to move, -1 its opponent, 0 empty; index row * 8 + column.
using PlainBoard = std::array<int, 64>;

PlainBoard PlainFrom(const Position& position) {
  PlainBoard cells{};
  for (int i = 0; i < 64; ++i)
    cells[i] = (position.mover >> i & 1) ? 1 : (position.opponent >> i & 1) ? -1 : 0;
  return cells;
}

// Result: the number of discs that side (1 or -1) turns over by playing on cell i (0 when not legal);
// with play set the discs are turned and the cell filled.
int PlainMove(PlainBoard& cells, int i, int side, bool play) {
  if (cells[i] != 0) return 0;
  int turned = 0;
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if (dr == 0 && dc == 0) continue;
      int c = i % 8 + dc, r = i / 8 + dr, run = 0;
      while (c >= 0 && c < 8 && r >= 0 && r < 8 && cells[r * 8 + c] == -side) c += dc, r += dr, ++run;
      if (run == 0 || c < 0 || c > 7 || r < 0 || r > 7 || cells[r * 8 + c] != side) continue;
      turned += run;
      for (int k = 1; play && k <= run; ++k) cells[(i / 8 + k * dr) * 8 + i % 8 + k * dc] = side;
    }
  }
  if (play && turned > 0) cells[i] = side;
  return turned;
}

// Result: the final disc difference for side with perfect play by both, the empty cells to the winner:
// plain negamax with alpha-beta pruning, fail-hard within [alpha, beta].
int PlainSolve(const PlainBoard& cells, int side, bool passed, int alpha, int beta) {
  bool moved = false;
  for (int i = 0; i < 64 && alpha < beta; ++i) {
    PlainBoard next = cells;
    if (PlainMove(next, i, side, true) == 0) continue;
    moved = true;
    const int score = -PlainSolve(next, -side, false, -beta, -alpha);
    if (score > alpha) alpha = score;
  }
  if (moved) return alpha < beta ? alpha : beta;
  if (!passed) return -PlainSolve(cells, -side, true, -beta, -alpha);
  int own = 0, other = 0;
  for (const int cell : cells) own += cell == side, other += cell == -side;
  const int empty = 64 - own - other;
  const int score = own > other ? own - other + empty : own < other ? own - other - empty : 0;
  return score < alpha ? alpha : score > beta ? beta : score;
}

int PlainMinimax(const PlainBoard& cells, int side, bool passed) {
  return PlainSolve(cells, side, passed, -64, 64);
}

Solution SolveWithEngine(const Position& position, bool winLossDrawOnly) {
  HashTable table(1);
  HashTable orderingTable(1);
  const std::atomic<bool> never{false};
  SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
  EndgameSolver solver(table, orderingTable, control);
  return solver.SolveRoot(position, winLossDrawOnly, -1);
}

class SolverTest : public ::testing::TestWithParam<int> {};

// A handful of positions of each number of empty cells, from 1 (the last move) to 11.
TEST_P(SolverTest, FindsThePlainMinimaxScoreAndAMoveThatReachesIt) {
  const int empties = GetParam();
  for (const Position& position : testing::RandomPositions(empties > 10 ? 2 : 4, empties, 100 + empties)) {
    const int expected = PlainMinimax(PlainFrom(position), 1, false);
    const Solution solution = SolveWithEngine(position, false);
    ASSERT_TRUE(solution.exact);
    EXPECT_EQ(solution.score, expected);
    if (solution.move >= 0) {
      const Position after =
          position.Played(solution.move, Flips(position.mover, position.opponent, solution.move));
      ASSERT_NE(LegalMoves(position.mover, position.opponent) >> solution.move & 1, 0u);
      EXPECT_EQ(-PlainMinimax(PlainFrom(after), 1, false), expected);
    }
    const Solution sign = SolveWithEngine(position, true);
    EXPECT_EQ(sign.score, expected > 0 ? 1 : expected < 0 ? -1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EmptyCells, SolverTest, ::testing::Values(1, 2, 3, 5, 7, 9, 10, 11));

// Positions where the side to move must pass: the solver answers with no move and the score after the
// opponent's reply, as the plain minimax finds it.
TEST(SolverTest, ScoresAPassWithNoMove) {
  int passes = 0;
  for (const Position& position : testing::RandomPositions(300, 6, 9)) {
    if (LegalMoves(position.mover, position.opponent) != 0) continue;
    const Solution solution = SolveWithEngine(position, false);
    EXPECT_EQ(solution.move, -1);
    EXPECT_EQ(solution.score, PlainMinimax(PlainFrom(position), 1, false));
    ++passes;
  }
  EXPECT_GT(passes, 0);
}

// Positions of 13 to 16 empty cells, where the table, its children's bounds and the ordering by a shallow
// search come in: every window around each even score near the exact one (the same table kept from one to
// the next, as a solve's windows keep it) gives a fail-soft bound that holds for the exact score of a full
// window from a fresh table; the root's score is that score and its move reaches it.
TEST(SolverTest, WindowsAroundTheScoreGiveBoundsThatHold) {
  const std::atomic<bool> never{false};
  for (const int empties : {13, 14, 16}) {
    for (const Position& position : testing::RandomPositions(3, empties, 300 + empties)) {
      const int exact = SolveWithEngine(position, false).score;
      HashTable table(1);
      HashTable orderingTable(1);
      SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
      EndgameSolver solver(table, orderingTable, control);
      for (const int offset : {4, -2, 0, 6, -6, 2, -4}) {
        const int score = exact + offset;
        const int found = solver.Solve(position, score - 1, score + 1);
        if (found <= score - 1) {
          EXPECT_LE(exact, found) << "window around " << score;
        } else if (found >= score + 1) {
          EXPECT_GE(exact, found) << "window around " << score;
        } else {
          EXPECT_EQ(found, exact) << "window around " << score;
        }
      }
      const Solution root = solver.SolveRoot(position, false, -1);
      EXPECT_EQ(root.score, exact);
      if (root.move < 0) continue;
      const Position after = position.Played(root.move, Flips(position.mover, position.opponent, root.move));
      EXPECT_EQ(-solver.Solve(after, -65, 65), exact);
    }
  }
}

// No disc found stable is turned over by the opponent's next move, on every position of many random games.
// Result: the cells of the lines of kind `kind` (as FullLines: rows, columns, down-right and down-left
// diagonals) through which every cell is filled, walked cell by cell.
Bits PlainFullLines(Bits filled, int kind) {
  static constexpr int kColumnSteps[4] = {1, 0, 1, -1};
  static constexpr int kRowSteps[4] = {0, 1, 1, 1};
  Bits full = 0;
  for (int cell = 0; cell < 64; ++cell) {
    bool whole = true;
    for (int sign = -1; sign <= 1; sign += 2) {
      int column = cell % 8, row = cell / 8;
      for (; column >= 0 && column < 8 && row >= 0 && row < 8;
           column += sign * kColumnSteps[kind], row += sign * kRowSteps[kind]) {
        whole = whole && (filled >> (row * 8 + column) & 1) != 0;
      }
    }
    if (whole) full |= Bits{1} << cell;
  }
  return full;
}

TEST(StabilityTest, FullLinesAreTheLinesWithNoEmptyCell) {
  // The discs of games near their end, and the same with a few cells emptied or filled at random.
  std::vector<Bits> filledSets{~Bits{0}, 0};
  std::uint64_t random = 0x9E3779B97F4A7C15ULL;
  for (const Position& position : testing::PositionsOfRandomGames(40, 5)) {
    random = random * 6364136223846793005ULL + 1442695040888963407ULL;
    const Bits filled = position.mover | position.opponent;
    filledSets.push_back(filled);
    filledSets.push_back(filled ^ (Bits{1} << (random >> 58)));
  }
  for (const Bits filled : filledSets) {
    const FullLines full = FindFullLines(filled);
    for (int kind = 0; kind < 4; ++kind) {
      EXPECT_EQ(full.line[kind], PlainFullLines(filled, kind)) << std::hex << filled << " kind " << kind;
    }
  }
}

TEST(StabilityTest, StableDiscsAreNeverTurned) {
  const std::vector<Position> positions = testing::PositionsOfRandomGames(300, 11);
  int stableSeen = 0;
  for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
    const Position& now = positions[i];
    const Position& next = positions[i + 1];
    if (Count(next.mover | next.opponent) < Count(now.mover | now.opponent)) continue;  // a new game
    // The mover of now plays (or passes); the opponent's discs are those it may turn over.
    const Bits stable = StableDiscs(now.opponent, FindFullLines(now.mover | now.opponent));
    stableSeen += Count(stable);
    EXPECT_EQ(next.mover & stable, stable) << "position " << i;
  }
  EXPECT_GT(stableSeen, 1000);
}

}  // namespace
}  // namespace tavolen::engine
