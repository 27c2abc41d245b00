// The analyst's worker: the values of the latest request only, taken once each, complete when its search
// ends; Cancel drops a request; the worker ends promptly when the analyst goes in the middle of a search.
#include "engine/analyst.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "engine/endgame.h"
#include "engine/layout.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kForever = Clock::duration::max();

// The ready calls, counted under a lock so that a test waits for them.
std::mutex readyLock;
std::condition_variable readyCalled;
int readyCalls = 0;

void CountReady() {
  {
    const std::lock_guard<std::mutex> held(readyLock);
    ++readyCalls;
  }
  readyCalled.notify_all();
}

// Result: whether the ready call came more than `after` times within kPatience.
bool AwaitReadyAfter(int after) {
  std::unique_lock<std::mutex> held(readyLock);
  return readyCalled.wait_for(held, kPatience, [after] { return readyCalls > after; });
}

int ReadyCalls() {
  const std::lock_guard<std::mutex> held(readyLock);
  return readyCalls;
}

// Result: the values of the latest request once its search has ended (1), or 0 when they do not come.
int AwaitComplete(Analyst& analyst, MoveValues* values) {
  for (;;) {
    const int seen = ReadyCalls();
    if (analyst.TakeValues(values) != 0 && values->complete) return 1;
    if (!AwaitReadyAfter(seen)) return 0;
  }
}

int ExactScore(const Position& position) {
  const std::atomic<bool> never{false};
  HashTable table(4);
  HashTable orderingTable(2);
  SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
  EndgameSolver solver(table, orderingTable, control);
  return solver.SolveRoot(position, false, -1).score;
}

// Result: a position with empties empty cells where the mover has a move (the game's layout, mover).
Cells PositionWithMoves(int empties, std::uint64_t seed, int mover, Position* position) {
  for (const Position& candidate : testing::RandomPositions(8, empties, seed)) {
    if (LegalMoves(candidate.mover, candidate.opponent) != 0) {
      *position = candidate;
      return CellsFromPosition(candidate, mover);
    }
  }
  ADD_FAILURE() << "no position with moves";
  return Cells{};
}

class AnalystTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::lock_guard<std::mutex> held(readyLock);
    readyCalls = 0;
  }
};

TEST_F(AnalystTest, TheHintsMoveIsABestMoveWithItsExactValue) {
  Analyst analyst(CountReady);
  MoveValues values;
  EXPECT_EQ(analyst.TakeValues(&values), 0) << "nothing was asked";
  Position position;
  const Cells cells = PositionWithMoves(12, 3, 2, &position);
  analyst.Ask(cells, 2, std::chrono::seconds(10));
  ASSERT_EQ(AwaitComplete(analyst, &values), 1);
  ASSERT_GT(values.count, 0);
  EXPECT_TRUE(values.move[0].exact);
  EXPECT_EQ(values.move[0].value, ExactScore(position));
  const int cell = values.move[0].cell;
  EXPECT_EQ(-ExactScore(position.Played(cell, Flips(position.mover, position.opponent, cell))),
            ExactScore(position));
  EXPECT_EQ(analyst.TakeValues(&values), 0) << "values are taken once";
}

TEST_F(AnalystTest, ANewerRequestDropsTheOlderOnesValues) {
  Analyst analyst(CountReady);
  Position far;
  analyst.Ask(PositionWithMoves(36, 4, 1, &far), 1, kForever);
  ASSERT_TRUE(AwaitReadyAfter(0)) << "the first request's search reports";
  Position near;
  const Cells cells = PositionWithMoves(10, 5, 1, &near);
  analyst.Ask(cells, 1, kForever);
  MoveValues values;
  ASSERT_EQ(AwaitComplete(analyst, &values), 1);
  EXPECT_EQ(values.count, Count(LegalMoves(near.mover, near.opponent)));
  for (int i = 0; i < values.count; ++i) {
    EXPECT_TRUE(values.move[i].exact) << "the far position's values would not be";
    EXPECT_NE(LegalMoves(near.mover, near.opponent) >> values.move[i].cell & 1, 0u);
  }
}

TEST_F(AnalystTest, CancelDropsTheValuesOfTheRequestUnderWay) {
  Analyst analyst(CountReady);
  Position far;
  analyst.Ask(PositionWithMoves(36, 6, 1, &far), 1, kForever);
  ASSERT_TRUE(AwaitReadyAfter(0));
  analyst.Cancel();
  MoveValues values;
  EXPECT_EQ(analyst.TakeValues(&values), 0);
  // A request after it is answered, and nothing of the cancelled one comes before or with it.
  Position near;
  analyst.Ask(PositionWithMoves(10, 7, 2, &near), 2, kForever);
  ASSERT_EQ(AwaitComplete(analyst, &values), 1);
  for (int i = 0; i < values.count; ++i) EXPECT_TRUE(values.move[i].exact);
}

TEST_F(AnalystTest, GoingDuringASearchEndsTheWorkerPromptly) {
  auto analyst = std::make_unique<Analyst>(CountReady);
  Position far;
  analyst->Ask(PositionWithMoves(30, 8, 1, &far), 1, kForever);
  ASSERT_TRUE(AwaitReadyAfter(0)) << "the search is under way";
  auto gone = std::async(std::launch::async, [&analyst] { analyst.reset(); });
  EXPECT_EQ(gone.wait_for(kPatience), std::future_status::ready);
}

}  // namespace
}  // namespace tavolen::engine
