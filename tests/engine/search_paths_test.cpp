// The searches' recursions built for this processor's own instructions against the ones built for any
// x86-64 processor: the same scores, the same best moves and the same nodes, node for node, since each
// pair is one source. Run only where the processor has those instructions.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/endgame.h"
#include "engine/midgame.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

struct Solved {
  Solution solution;
  int window = 0;  // a null window's fail-soft score, searched after the root on the same table
  std::uint64_t nodes = 0;
};

// Result: position solved from fresh tables on the chosen path or on the plain one, then searched once
// more within a null window just above its score.
Solved SolveOnPath(const Position& position, bool plain) {
  HashTable table(4);
  HashTable orderingTable(2);
  const std::atomic<bool> never{false};
  SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
  EndgameSolver solver(table, orderingTable, control, EvaluatorOf(Evaluation::Learned));
  if (plain) solver.UsePlainPath();
  Solved solved;
  solved.solution = solver.SolveRoot(position, false, -1);
  solved.window = solver.Solve(position, solved.solution.score, solved.solution.score + 1);
  solved.nodes = control.Nodes();
  return solved;
}

TEST(SearchPathsTest, TheChosenSolverPathSearchesTheSameNodesAsThePlainOne) {
  if (!ChosenPaths().recursions) GTEST_SKIP() << "this processor runs the plain path only";
  for (const int empties : {8, 14, 18, 20}) {
    for (const Position& position : testing::RandomPositions(2, empties, 700 + empties)) {
      const Solved chosen = SolveOnPath(position, false);
      const Solved plain = SolveOnPath(position, true);
      ASSERT_TRUE(chosen.solution.exact);
      EXPECT_EQ(chosen.solution.score, plain.solution.score) << empties << " empty cells";
      EXPECT_EQ(chosen.solution.move, plain.solution.move) << empties << " empty cells";
      EXPECT_EQ(chosen.window, plain.window) << empties << " empty cells";
      EXPECT_EQ(chosen.nodes, plain.nodes) << empties << " empty cells";
    }
  }
}

struct Searched {
  int score = 0;
  int move = -1;
  std::uint64_t nodes = 0;
};

// Result: position searched by deepening to depth from a fresh table on the chosen path or on the plain
// one, selective or full, with the learned evaluation (whose own fast copy follows the processor too).
Searched SearchOnPath(const Position& position, int depth, bool selective, bool plain) {
  HashTable table(4);
  const std::atomic<bool> never{false};
  SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
  MidgameSearch search(table, control, EvaluatorOf(Evaluation::Learned), selective);
  if (plain) search.UsePlainPath();
  MoveList list;
  ListMoves(position, LegalMoves(position.mover, position.opponent), &list);
  Searched searched;
  for (int d = 1; d <= depth; ++d) searched.score = search.SearchRoot(&list, d, -kInfinity, kInfinity);
  searched.move = list.move[0].cell;
  searched.nodes = control.Nodes();
  return searched;
}

TEST(SearchPathsTest, TheChosenMidgamePathSearchesTheSameNodesAsThePlainOne) {
  if (!ChosenPaths().recursions) GTEST_SKIP() << "this processor runs the plain path only";
  for (const bool selective : {false, true}) {
    for (const int empties : {20, 36, 50}) {
      for (const Position& position : testing::RandomPositions(2, empties, 900 + empties)) {
        if (LegalMoves(position.mover, position.opponent) == 0) continue;
        const int depth = selective ? 10 : 7;
        const Searched chosen = SearchOnPath(position, depth, selective, false);
        const Searched plain = SearchOnPath(position, depth, selective, true);
        EXPECT_EQ(chosen.score, plain.score) << empties << " empty cells, selective " << selective;
        EXPECT_EQ(chosen.move, plain.move) << empties << " empty cells, selective " << selective;
        EXPECT_EQ(chosen.nodes, plain.nodes) << empties << " empty cells, selective " << selective;
      }
    }
  }
}

TEST(SearchPathsTest, TheSolverNamesItsPath) {
  HashTable table(1);
  const std::atomic<bool> never{false};
  SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
  EndgameSolver solver(table, table, control);
  EXPECT_STREQ(solver.PathName(), SolverPathName());
  solver.UsePlainPath();
  EXPECT_STREQ(solver.PathName(), "plain x86-64");
}

}  // namespace
}  // namespace tavolen::engine
