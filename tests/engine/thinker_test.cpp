#include "engine/thinker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "stand_in_player.h"

namespace tavolen::testing {
namespace {

using engine::Cells;
using engine::Move;
using engine::Thinker;

std::atomic<int> readyCalls{0};
void CountReady() { readyCalls.fetch_add(1); }

// Waits (at most 10 s) until the ready call has come count times. Result: the calls seen then. The
// worker makes the move takeable before it calls ready (the pump that the call wakes must find the
// move), so a move can be taken an instant before its call arrives.
int AwaitReadyCalls(int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (readyCalls.load() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return readyCalls.load();
}

// Result: the opening position in the game's layout, cells[column * 8 + row].
Cells Opening() {
  Cells cells{};
  cells[3 * 8 + 3] = cells[4 * 8 + 4] = 2;
  cells[3 * 8 + 4] = cells[4 * 8 + 3] = 1;
  return cells;
}

// Result: 1 with *move once the thinker has a move (polled for at most 10 s, as the game polls once a
// frame), else 0.
int AwaitMove(Thinker& thinker, Move* move) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (thinker.TakeMove(move) != 0) return 1;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return 0;
}

bool operator==(const Move& a, const Move& b) { return a.column == b.column && a.row == b.row; }

class ThinkerTest : public ::testing::Test {
 protected:
  void SetUp() override { readyCalls = 0; }
};

TEST_F(ThinkerTest, ALevelsMoveIsTakenOnceAndReportedReady) {
  Thinker thinker(engine::Level::Easy, 1, CountReady);
  Move move;
  EXPECT_EQ(thinker.TakeMove(&move), 0) << "nothing was asked";
  thinker.Think(Opening(), 1);
  ASSERT_EQ(AwaitMove(thinker, &move), 1);
  const bool opening = move == Move{2, 3} || move == Move{3, 2} || move == Move{4, 5} || move == Move{5, 4};
  EXPECT_TRUE(opening) << move.column << "," << move.row;
  EXPECT_EQ(AwaitReadyCalls(1), 1);
  EXPECT_EQ(thinker.TakeMove(&move), 0) << "a move is taken once";
}

TEST_F(ThinkerTest, ANewQuestionStopsTheSearchUnderWayAndOnlyItsMoveCounts) {
  StandInPlayer player;
  player.AnswerWith([](const Cells& cells, int mover) {
    return cells == Opening() ? Move{7, 7} : FirstLegalMove(cells, mover);
  });
  Thinker thinker(player.Chooser(), CountReady);
  thinker.Think(Opening(), 1);
  ASSERT_TRUE(player.AwaitSearches(1));
  Cells later = Opening();
  later[2 * 8 + 3] = later[3 * 8 + 3] = 1;  // Black has played (2, 3); White to move
  thinker.Think(later, 2);
  ASSERT_TRUE(player.AwaitSearches(2));
  EXPECT_TRUE(player.SawStop()) << "the first search was told to stop";
  player.Open();
  Move move;
  ASSERT_EQ(AwaitMove(thinker, &move), 1);
  EXPECT_TRUE(move == FirstLegalMove(later, 2)) << move.column << "," << move.row;
  // The stopped search ended before the second began, so a call for it would have come already.
  EXPECT_EQ(AwaitReadyCalls(1), 1) << "the stopped search's move is never reported";
}

TEST_F(ThinkerTest, CancelStopsTheSearchUnderWayWhoseMoveIsNeverReported) {
  StandInPlayer player;  // the gate stays shut: only stop ends the search
  Thinker thinker(player.Chooser(), CountReady);
  thinker.Think(Opening(), 1);
  ASSERT_TRUE(player.AwaitSearches(1));
  thinker.Cancel();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!player.SawStop() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_TRUE(player.SawStop()) << "the search was told to stop";
  player.Open();
  Cells later = Opening();
  later[2 * 8 + 3] = later[3 * 8 + 3] = 1;
  thinker.Think(later, 2);  // the worker waited for this one: the cancelled search ended without a move
  Move move;
  ASSERT_EQ(AwaitMove(thinker, &move), 1);
  EXPECT_TRUE(move == FirstLegalMove(later, 2)) << move.column << "," << move.row;
  EXPECT_EQ(player.Searches(), 2);
  EXPECT_EQ(AwaitReadyCalls(1), 1) << "only the later question's move is reported";
}

TEST_F(ThinkerTest, EndingStopsASearchThatWouldNeverEndByItself) {
  StandInPlayer player;  // the gate stays shut: only stop ends the search
  {
    Thinker thinker(player.Chooser(), CountReady);
    thinker.Think(Opening(), 1);
    ASSERT_TRUE(player.AwaitSearches(1));
  }
  EXPECT_TRUE(player.SawStop());
  EXPECT_EQ(readyCalls, 0);
}

}  // namespace
}  // namespace tavolen::testing
