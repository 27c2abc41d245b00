// The selective search's table as the search reads it: every depth it may be asked for maps to a measured
// row of the same parity, whose shallow search is shallower and of the same parity, and every measured
// model is usable (a slope the prediction can be divided by, a spread that is no negative margin). And
// the selective search's cuts answer a window on the side the full search does where that is clear.
#include "engine/selective_cuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "engine/hash_table.h"
#include "engine/learned_evaluation.h"
#include "engine/midgame.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

TEST(SelectiveCuts, EveryDepthReadsAMeasuredRowOfItsParity) {
  for (int depth = kFirstCutDepth; depth <= 60; ++depth) {
    const int row = CutDepthRow(depth);
    ASSERT_GE(row, 0) << depth;
    ASSERT_LT(row, kCutDepths) << depth;
    const int measured = row + kFirstCutDepth;
    EXPECT_EQ(measured % 2, depth % 2) << depth;
    // Its own row while measured, else one of the deepest two.
    EXPECT_EQ(measured, depth <= kLastCutDepth ? depth : std::max(measured, kLastCutDepth - 1)) << depth;
    const int shallow = CutModelOf(depth, 30).shallowDepth;
    EXPECT_GE(shallow, 1) << depth;
    EXPECT_LE(shallow, depth - 2) << depth;
    EXPECT_EQ(shallow % 2, depth % 2) << depth;
  }
}

TEST(SelectiveCuts, EveryStageOfTheGameHasUsableModels) {
  for (int empties = 0; empties <= 60; ++empties) {
    const int stage = CutStageOf(empties);
    ASSERT_GE(stage, 0) << empties;
    ASSERT_LT(stage, kCutStages) << empties;
    for (int depth = kFirstCutDepth; depth <= kLastCutDepth; ++depth) {
      const CutModel model = CutModelOf(depth, empties);
      EXPECT_GT(model.slope, 0.25) << empties << " " << depth;
      EXPECT_GT(model.spread, 0.0) << empties << " " << depth;
    }
  }
}

// Result: position's score searched to depth within (alpha, beta) on a fresh table.
int SearchedScore(const Position& position, int depth, int alpha, int beta, bool selective) {
  HashTable table(1);
  const std::atomic<bool> never{false};
  SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
  return MidgameSearch(table, control, &EvaluateLearned, selective).Search(position, depth, alpha, beta);
}

TEST(SelectiveSearch, FailsOnTheFullSearchsSideOfAFarWindow) {
  constexpr int kFar = 2500;  // 25 discs: random positions swing far more than played ones
  for (const int empties : {50, 38, 28}) {
    for (const Position& position : testing::RandomPositions(12, empties, 60 + empties)) {
      const int full = SearchedScore(position, 7, -kInfinity, kInfinity, false);
      if (full <= -kEvaluationLimit + kFar || full >= kEvaluationLimit - kFar) continue;
      EXPECT_LE(SearchedScore(position, 7, full + kFar, full + kFar + 1, true), full + kFar) << full;
      EXPECT_GE(SearchedScore(position, 7, full - kFar - 1, full - kFar, true), full - kFar) << full;
    }
  }
}

}  // namespace
}  // namespace tavolen::engine
