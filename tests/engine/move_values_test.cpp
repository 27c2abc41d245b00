// The values of every move against the exact solver's on positions near the end, their order and what
// each report holds, and a valuation of a midgame position that ends at its deadline.
#include "engine/move_values.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/endgame.h"
#include "engine/midgame.h"
#include "engine/symmetry.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

const std::atomic<bool> kNever{false};

// Result: the exact final disc difference for position's mover.
int ExactScore(const Position& position) {
  HashTable table(4);
  HashTable orderingTable(2);
  SearchControl control(kNever, Clock::time_point::max(), UINT64_MAX);
  EndgameSolver solver(table, orderingTable, control);
  return solver.SolveRoot(position, false, -1).score;
}

Position Child(const Position& position, int cell) {
  return position.Played(cell, Flips(position.mover, position.opponent, cell));
}

// The number of empty cells.
class MoveValuesTest : public ::testing::TestWithParam<int> {};

TEST_P(MoveValuesTest, EveryMoveHasTheExactSolversValueBestFirst) {
  MoveValuer valuer(2);
  for (const Position& position : testing::RandomPositions(5, GetParam(), 40 + GetParam())) {
    std::vector<MoveValues> reports;
    const MoveValues values = valuer.Value(position, kNever, Clock::time_point::max(),
                                           [&](const MoveValues& step) { reports.push_back(step); });
    const Bits legal = LegalMoves(position.mover, position.opponent);
    ASSERT_EQ(values.count, Count(legal));
    EXPECT_TRUE(values.complete);
    Bits seen = 0;
    for (int i = 0; i < values.count; ++i) {
      const MoveValue& move = values.move[i];
      ASSERT_NE(legal >> move.cell & 1, 0u) << move.cell;
      seen |= Bits{1} << move.cell;
      EXPECT_TRUE(move.exact);
      EXPECT_EQ(move.depth, GetParam());
      EXPECT_EQ(move.value, -ExactScore(Child(position, move.cell))) << "move " << move.cell;
      if (i > 0) {
        EXPECT_GE(values.move[i - 1].value, move.value);
      }
    }
    EXPECT_EQ(seen, legal);
    if (values.count > 0) {
      EXPECT_EQ(values.move[0].value, ExactScore(position)) << "the best move first";
    }
    // Each report holds every move; the last is the result, and only it may be complete.
    ASSERT_FALSE(reports.empty());
    for (const MoveValues& step : reports) EXPECT_EQ(step.count, values.count);
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_FALSE(reports[i].complete) << i;
    EXPECT_TRUE(reports.back().complete);
    EXPECT_EQ(reports.back().move[0].cell, values.move[0].cell);
  }
}

INSTANTIATE_TEST_SUITE_P(EmptyCells, MoveValuesTest, ::testing::Values(1, 2, 10, 12, 14));

TEST(MoveValuesTest, AMoverWhoMustPassHasNoValues) {
  // Black to move with no disc of its own can do nothing: White's discs alone are on the board.
  const Position position{0, kStartPosition.mover | kStartPosition.opponent};
  MoveValuer valuer(1);
  int reports = 0;
  const MoveValues values =
      valuer.Value(position, kNever, Clock::time_point::max(), [&](const MoveValues&) { ++reports; });
  EXPECT_EQ(values.count, 0);
  EXPECT_TRUE(values.complete);
  EXPECT_EQ(reports, 1);
}

// Far from the end the midgame search values every move, deeper each report, until the deadline ends it.
TEST(MoveValuesTest, AMidgamePositionIsValuedBySearchUntilTheDeadline) {
  const Position position = testing::RandomPositions(1, 40, 5)[0];
  MoveValuer valuer(2);
  int lastDepth = 0;
  bool deeper = true;
  const MoveValues values = valuer.Value(position, kNever, Clock::now() + std::chrono::milliseconds(300),
                                         [&](const MoveValues& step) {
                                           deeper = deeper && step.move[0].depth > lastDepth;
                                           lastDepth = step.move[0].depth;
                                         });
  EXPECT_EQ(values.count, Count(LegalMoves(position.mover, position.opponent)));
  EXPECT_TRUE(deeper);
  EXPECT_GE(lastDepth, 1);
  EXPECT_FALSE(values.complete);
  for (int i = 0; i < values.count; ++i) {
    EXPECT_FALSE(values.move[i].exact);
    EXPECT_EQ(values.move[i].depth, lastDepth);
    EXPECT_LE(values.move[i].value, 64);
    EXPECT_GE(values.move[i].value, -64);
  }
}

// Moves that lead to mirror images of one position are worth the same in every report: the start
// position's four.
TEST(MoveValuesTest, MovesToMirrorImagesAreWorthTheSame) {
  MoveValuer valuer(2);
  int reports = 0;
  valuer.Value(kStartPosition, kNever, Clock::now() + std::chrono::milliseconds(300), [&](const MoveValues& step) {
    ++reports;
    ASSERT_EQ(step.count, 4);
    for (int i = 1; i < step.count; ++i) {
      EXPECT_EQ(step.move[i].value, step.move[0].value) << "report " << reports;
      EXPECT_EQ(step.move[i].depth, step.move[0].depth) << "report " << reports;
    }
  });
  EXPECT_GE(reports, 1);
}

// Every image of a position has the position's canonical form; the images of another position do not.
TEST(SymmetryTest, EveryImageOfAPositionHasOneCanonicalForm) {
  const std::vector<Position> positions = testing::RandomPositions(20, 40, 77);
  for (const Position& position : positions) {
    const Position canonical = CanonicalPosition(position);
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
      const Position image{SymmetricSet(position.mover, symmetry), SymmetricSet(position.opponent, symmetry)};
      EXPECT_EQ(Count(image.mover), Count(position.mover));
      EXPECT_EQ(CanonicalPosition(image), canonical) << "symmetry " << symmetry;
    }
  }
  for (std::size_t i = 1; i < positions.size(); ++i) {
    if (positions[i] == positions[0]) continue;
    EXPECT_NE(CanonicalPosition(positions[i]), CanonicalPosition(positions[0]));
  }
  // Each symmetry moves the cells as the patterns' Symmetric does.
  for (int symmetry = 0; symmetry < 8; ++symmetry) {
    for (int cell = 0; cell < 64; ++cell) {
      EXPECT_EQ(SymmetricSet(Bits{1} << cell, symmetry), Bits{1} << patterns::Symmetric(cell, symmetry));
    }
  }
}

// A stop set before the call ends it at once, with every move listed.
TEST(MoveValuesTest, AStopEndsTheValuationWithEveryMoveListed) {
  const Position position = testing::RandomPositions(1, 20, 6)[0];
  const std::atomic<bool> stop{true};
  MoveValuer valuer(2);
  const MoveValues values = valuer.Value(position, stop, Clock::time_point::max());
  EXPECT_EQ(values.count, Count(LegalMoves(position.mover, position.opponent)));
  EXPECT_FALSE(values.complete);
}

}  // namespace
}  // namespace tavolen::engine
