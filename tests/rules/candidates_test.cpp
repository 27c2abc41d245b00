/*
 * Checks that the global candidate list keeps the order of appends, ignores those beyond its
 * capacity and can be emptied.
 */
#include "rules/candidates.h"

#include <gtest/gtest.h>

namespace tavolen {
namespace {

TEST(CandidateListTest, AppendsInOrderAndDropsAppendsToAFullList) {
  ClearCandidates();
  // Entry i is (i % 8, i / 8), so entry 9 is (1, 1) and entry 63 is (7, 7).
  for (int i = 0; i < CandidateList::kCapacity + 5; ++i) AppendCandidate(i % 8, i / 8);
  ASSERT_EQ(candidates.count, CandidateList::kCapacity);
  EXPECT_EQ(candidates.column[9], 1);
  EXPECT_EQ(candidates.row[9], 1);
  EXPECT_EQ(candidates.column[63], 7);
  EXPECT_EQ(candidates.row[63], 7);
}

TEST(CandidateListTest, ClearEmptiesBothArraysAndTheCount) {
  AppendCandidate(5, 6);
  ClearCandidates();
  EXPECT_EQ(candidates.count, 0);
  EXPECT_EQ(candidates.column, decltype(candidates.column){});
  EXPECT_EQ(candidates.row, decltype(candidates.row){});
}

}  // namespace
}  // namespace tavolen
