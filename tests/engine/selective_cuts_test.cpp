// The selective search's table as the search reads it: every depth it may be asked for maps to a measured
// row of the same parity, whose shallow search is shallower and of the same parity, and every measured
// model is usable (a slope the prediction can be divided by, a spread that is no negative margin).
#include "engine/selective_cuts.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace tavolen::engine
