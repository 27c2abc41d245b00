// The threaded solver stays exact when a thread stops at a node whose moves it shares: a node that lost a
// move is given up, nothing of it is stored, and no caller takes it as a result. Every bound the threads
// leave in the table is checked against a fresh one-thread solve of its position.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/endgame_order.h"
#include "engine/solver_team.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

const std::atomic<bool> kNever{false};

// The one-thread solver with tables of its own: the reference.
class ReferenceSolver {
 public:
  ReferenceSolver() : table_(8), orderingTable_(2), control_(kNever, Clock::time_point::max(), UINT64_MAX),
                      solver_(table_, orderingTable_, control_) {}
  // Result: the exact final disc difference of position for its mover.
  int Score(const Position& position) { return solver_.Solve(position, -65, 65); }

 private:
  HashTable table_;
  HashTable orderingTable_;
  SearchControl control_;
  EndgameSolver solver_;
};

// Result: the entries of table with at least kSplitEmpties empty cells (those that a shared node or one
// above it stored) whose bounds leave out the exact score; each is described in the list.
std::vector<std::string> WrongEntries(const HashTable& table, ReferenceSolver& reference) {
  std::vector<HashEntry> entries;
  table.ForEachEntry([&](const HashEntry& entry) {
    if (entry.Depth() >= endgame::kSplitEmpties) entries.push_back(entry);
  });
  std::vector<std::string> wrong;
  for (const HashEntry& entry : entries) {
    const int score = reference.Score(Position{entry.mover, entry.opponent});
    if (score < entry.lower || score > entry.upper) {
      char text[80];
      std::snprintf(text, sizeof text, "[%d, %d] but %d at %d empty cells", entry.lower, entry.upper, score,
                    entry.Depth());
      wrong.emplace_back(text);
    }
  }
  return wrong;
}

struct TeamRun {
  int threads;
  bool helpersGiveUp;  // the helpers give up every move they take at a shared node
};

class SplitExactnessTest : public ::testing::TestWithParam<TeamRun> {};

TEST_P(SplitExactnessTest, EveryResultAndEveryStoredBoundIsExact) {
  const TeamRun run = GetParam();
  ReferenceSolver reference;
  for (const Position& position : testing::RandomPositions(3, 18, 4100 + run.threads)) {
    HashTable table(4);
    HashTable orderingTable(2);
    SolverTeam team(table, orderingTable, kNever, Clock::time_point::max(), run.threads,
                    EvaluatorOf(Evaluation::Learned));
    if (run.helpersGiveUp) team.HelpersGiveUpSharedMoves();
    const Solution solution = team.SolveRoot(position, false, -1);
    if (!run.helpersGiveUp) {
      EXPECT_TRUE(solution.exact);
    }
    if (solution.exact) {
      EXPECT_EQ(solution.score, reference.Score(position));
    }
    const std::vector<std::string> wrong = WrongEntries(table, reference);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong entries, the first " << wrong.front();
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, SplitExactnessTest,
                         ::testing::Values(TeamRun{1, false}, TeamRun{2, false}, TeamRun{8, false},
                                           TeamRun{4, true}, TeamRun{8, true}),
                         [](const auto& param) {
                           return std::to_string(param.param.threads) +
                                  (param.param.helpersGiveUp ? "ThreadsHelpersGiveUp" : "Threads");
                         });

}  // namespace
}  // namespace tavolen::engine
