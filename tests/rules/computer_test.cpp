/*
 * Checks that the computer's choice depends only on the clock's second and the number of
 * candidates. A fake clock, and in one test a fake draw, replace the real ones, so each result can
 * be repeated.
 */
#include "rules/computer.h"

#include <gtest/gtest.h>

#include <set>

#include "rules/candidates.h"

namespace tavolen {
namespace {

std::int64_t fakeSeconds = 0;
std::int64_t FakeClock() { return fakeSeconds; }

class ComputerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetComputerClock(FakeClock); }
  // Clock and draw outlive a test; without this the lambda of one test would still decide the
  // moves in the next.
  void TearDown() override {
    SetComputerClock(nullptr);
    SetComputerDraw(nullptr);
  }
  static void FillCandidates(int count) {
    ClearCandidates();
    for (int i = 0; i < count; ++i) AppendCandidate(i % 8, i / 8);
  }
};

TEST_F(ComputerTest, SameSecondAndLengthGiveTheSameIndex) {
  FillCandidates(7);
  fakeSeconds = 1'800'000'123;
  const int first = ChooseComputerMove();
  // Refilled so that both calls see the same list, whatever the first one did to it.
  FillCandidates(7);
  EXPECT_EQ(ChooseComputerMove(), first);
  EXPECT_EQ(chosenIndex, first);
}

TEST_F(ComputerTest, IndexIsTheDrawModuloTheCount) {
  SetComputerDraw([](std::uint32_t seed) { return static_cast<int>(seed % 32768u); });
  fakeSeconds = 1000 + 11;
  FillCandidates(5);
  // The second is the seed: 1011 stays 1011 below 32768, and modulo 5 it gives index 1.
  EXPECT_EQ(ChooseComputerMove(), (1011 % 32768) % 5);
}

TEST_F(ComputerTest, OneEntryOrAnEmptyListGiveIndexZero) {
  for (int count : {0, 1}) {
    FillCandidates(count);
    for (fakeSeconds = 0; fakeSeconds < 50; ++fakeSeconds) ASSERT_EQ(ChooseComputerMove(), 0);
  }
}

TEST_F(ComputerTest, EveryIndexIsReachedOverTheSeconds) {
  FillCandidates(10);
  std::set<int> chosen;
  // The loop moves the fake clock itself, so the same 400 seeds are tried in every run.
  for (fakeSeconds = 0; fakeSeconds < 400; ++fakeSeconds) {
    const int index = ChooseComputerMove();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 10);
    chosen.insert(index);
  }
  EXPECT_EQ(chosen.size(), 10u);
}

TEST(StandardSeededDrawTest, StaysWithin0To32767) {
  for (std::uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    const int value = StandardSeededDraw(seed);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 32767);
  }
}

}  // namespace
}  // namespace tavolen
