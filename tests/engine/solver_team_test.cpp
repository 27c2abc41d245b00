// The solver on two threads against the solver on one: the same exact and win/loss/draw scores on positions
// far enough from the end for the threads to share nodes and to order moves by shallow searches (with
// either evaluation), a move that reaches the score, and a stop that ends every thread.
#include "engine/solver_team.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <tuple>

#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

const std::atomic<bool> kNever{false};

Solution SolveOn(int threads, const Position& position, bool winLossDrawOnly,
                 Evaluation ordering = Evaluation::HandSet) {
  HashTable table(4);
  HashTable orderingTable(2);
  SolverTeam team(table, orderingTable, kNever, Clock::time_point::max(), threads, EvaluatorOf(ordering));
  return team.SolveRoot(position, winLossDrawOnly, -1);
}

// The number of empty cells, and the evaluation that orders the two threads' moves (the one thread's
// reference is ordered by the hand-set one).
class SolverTeamTest : public ::testing::TestWithParam<std::tuple<int, Evaluation>> {};

TEST_P(SolverTeamTest, TwoThreadsFindTheScoreOfOneAndAMoveThatReachesIt) {
  const auto [empties, ordering] = GetParam();
  for (const Position& position : testing::RandomPositions(4, empties, 700 + empties)) {
    const Solution one = SolveOn(1, position, false);
    const Solution two = SolveOn(2, position, false, ordering);
    ASSERT_TRUE(one.exact && two.exact);
    EXPECT_EQ(two.score, one.score);
    if (two.move >= 0) {
      ASSERT_NE(LegalMoves(position.mover, position.opponent) >> two.move & 1, 0u);
      const Position after = position.Played(two.move, Flips(position.mover, position.opponent, two.move));
      EXPECT_EQ(-SolveOn(1, after, false).score, one.score) << "move " << two.move;
    }
    EXPECT_EQ(SolveOn(2, position, true, ordering).score, one.score > 0 ? 1 : one.score < 0 ? -1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EmptyCellsAndOrdering, SolverTeamTest,
                         ::testing::Combine(::testing::Values(14, 15, 16),
                                            ::testing::Values(Evaluation::HandSet, Evaluation::Learned)),
                         [](const auto& param) {
                           return std::to_string(std::get<0>(param.param)) +
                                  (std::get<1>(param.param) == Evaluation::Learned ? "Learned" : "HandSet");
                         });

// A stop set while both threads search a position far too big to finish ends the solve and the team.
TEST(SolverTeamTest, AStopEndsEveryThread) {
  const Position position = testing::RandomPositions(1, 30, 9)[0];
  std::atomic<bool> stop{false};
  std::atomic<bool> started{false};
  auto solved = std::async(std::launch::async, [&] {
    HashTable table(4);
    HashTable orderingTable(2);
    SolverTeam team(table, orderingTable, stop, Clock::time_point::max(), 2);
    started = true;
    return team.SolveRoot(position, false, -1);
  });
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!started && Clock::now() < deadline) std::this_thread::yield();
  stop = true;
  ASSERT_EQ(solved.wait_until(deadline), std::future_status::ready);
  EXPECT_FALSE(solved.get().exact);
}

}  // namespace
}  // namespace tavolen::engine
