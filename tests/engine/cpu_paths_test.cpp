// The kernels for the processor's own instructions against the plain ones, on every position of many
// random games and on random sets of discs: the same counts and the same legal moves. Run only where
// the processor has those instructions.
#include "engine/cpu_paths.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/perft.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

class CpuPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasFastPaths())
      GTEST_SKIP() << "this processor lacks popcnt or AVX2: only the plain kernels run here";
  }
};

TEST_F(CpuPathsTest, CountAndMovesAgreeWithThePlainOnesOnPositionsOfGames) {
  const CpuPaths& fast = ChosenPaths();
  for (const Position& position : testing::PositionsOfRandomGames(200, 17)) {
    for (const Position& side : {position, position.Passed()}) {
      ASSERT_EQ(fast.legalMoves(side.mover, side.opponent), LegalMoves(side.mover, side.opponent));
      ASSERT_EQ(fast.count(side.mover), Count(side.mover));
    }
  }
}

// Random disjoint sets of discs, dense and sparse, reach patterns that games rarely do (long runs along
// every edge and diagonal).
TEST_F(CpuPathsTest, CountAndMovesAgreeWithThePlainOnesOnRandomDiscs) {
  const CpuPaths& fast = ChosenPaths();
  std::mt19937_64 random(23);
  for (int i = 0; i < 100000; ++i) {
    const Bits filled = random() | (i % 2 == 0 ? random() : 0);
    const Bits own = filled & random();
    const Bits other = filled & ~own;
    ASSERT_EQ(fast.legalMoves(own, other), LegalMoves(own, other)) << own << " " << other;
    ASSERT_EQ(fast.count(filled), Count(filled));
  }
  EXPECT_EQ(fast.count(~Bits{0}), 64);
  EXPECT_EQ(fast.count(0), 0);
}

TEST_F(CpuPathsTest, PerftCountsTheSameSequences) {
  EXPECT_EQ(PerftWith(kStartPosition, 7, ChosenPaths()), Perft(kStartPosition, 7));
}

}  // namespace
}  // namespace tavolen::engine
