// The trainer on a tiny data set: its error falls as it fits, the weights it writes keep every mirror
// image of a position alike, its fits and search labels are the same on any number of threads, and its
// file passes the engine's check.
#include "training/trainer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/weights_format.h"
#include "tests/engine/random_positions.h"

namespace tavolen::training {
namespace {

namespace patterns = engine::patterns;
namespace weights = engine::weights;
using engine::Bits;
using engine::Position;

// Result: a score the features can learn: corners, edges and mobility, in discs.
int TeacherScore(const Position& position) {
  // The mask covers all 28 border cells, corners included, so a corner disc counts in both terms:
  // 8 + 1 = 9.
  constexpr Bits kEdges = 0xff818181818181ffULL;
  const int corners =
      engine::Count(position.mover & engine::kCorners) - engine::Count(position.opponent & engine::kCorners);
  const int edges = engine::Count(position.mover & kEdges) - engine::Count(position.opponent & kEdges);
  const int mobility = engine::Count(engine::LegalMoves(position.mover, position.opponent));
  // Only the mover's moves count, and the division drops the half: 7 legal moves add 3.
  return 8 * corners + edges + mobility / 2;
}

// The labels come from a fixed formula instead of a search or a game, so the fits have a target
// that is a plain function of the position.
std::vector<LabelledPosition> TinyDataSet() {
  std::vector<LabelledPosition> data;
  for (const Position& position : engine::testing::RandomPositions(400, 30, 11)) {
    data.push_back(LabelledPosition{position, TeacherScore(position)});
  }
  return data;
}

// Result: the full tables' score of position (every entry looked up, none made canonical first).
double FullTableScore(const Position& position, const std::vector<float>& stage) {
  double score = 0;
  for (const patterns::Instance& instance : patterns::kInstances) {
    // The start depends on the family alone, so instances of one family read the same table, each
    // at its own index.
    score += stage[static_cast<std::size_t>(patterns::TableStart(instance.family) +
                                            patterns::IndexOf(instance, position))];
  }
  return score;
}

// Result: the position turned a quarter (columns become rows) or mirrored.
Position Turned(const Position& position, int symmetry) {
  Position turned{0, 0};
  for (int cell = 0; cell < 64; ++cell) {
    // Both colours go through the same cell mapping, so the turned board keeps every disc's owner.
    const Bits to = Bits{1} << patterns::Symmetric(cell, symmetry);
    if (position.mover >> cell & 1) turned.mover |= to;
    if (position.opponent >> cell & 1) turned.opponent |= to;
  }
  return turned;
}

TEST(Trainer, ErrorFallsOnATinyDataSet) {
  std::vector<float> stage(weights::kEntriesPerStage, 0.0f);
  FitSettings settings;
  settings.epochs = 30;
  const std::vector<double> errors = FitStage(TinyDataSet(), settings, &stage);
  ASSERT_EQ(errors.size(), 30u);
  // These are mean squares (train.cpp takes their root to print discs), so falling below a quarter
  // means less than half the error in discs.
  EXPECT_LT(errors.back(), errors.front() / 4);
  // Compares the last epoch with the one at index 15, which catches a fit that improves early and
  // then drifts away again.
  EXPECT_LE(errors.back(), errors[errors.size() / 2]);
}

TEST(Trainer, SpreadWeightsScoreMirrorImagesAlike) {
  std::vector<float> stage(weights::kEntriesPerStage, 0.0f);
  FitSettings settings;
  settings.epochs = 10;
  const std::vector<LabelledPosition> data = TinyDataSet();
  FitStage(data, settings, &stage);
  // Has to come between the fit and the scoring: FullTableScore reads entries as they are indexed,
  // so mirrored entries must hold their shared weight by then.
  SpreadToSymmetric(&stage);
  for (std::size_t i = 0; i < data.size(); i += 20) {
    const double score = FullTableScore(data[i].position, stage);
    // Tables left at zero would score every mirror image alike, and the comparison below would
    // prove nothing.
    ASSERT_NE(score, 0.0);
    for (int symmetry = 1; symmetry < 8; ++symmetry) {
      EXPECT_NEAR(FullTableScore(Turned(data[i].position, symmetry), stage), score, 1e-3) << symmetry;
    }
  }
}

// Each fit gets its own zeroed table because FitStage continues from the weights it is handed.
TEST(Trainer, FitsAlikeOnAnyNumberOfThreads) {
  const std::vector<LabelledPosition> data = TinyDataSet();
  FitSettings settings;
  settings.epochs = 5;
  std::vector<float> alone(weights::kEntriesPerStage, 0.0f);
  FitStage(data, settings, &alone);
  settings.threads = 3;
  std::vector<float> shared(weights::kEntriesPerStage, 0.0f);
  FitStage(data, settings, &shared);
  // Compares the floats exactly, with no tolerance. Float sums depend on the order of adding, so
  // that order must not vary with the thread count.
  EXPECT_EQ(alone, shared);
}

TEST(Trainer, LabelsAlikeOnAnyNumberOfThreads) {
  std::vector<LabelledPosition> alone;
  // The count exceeds kLabelChunk, so the positions do not fit in a single chunk.
  for (const Position& position : engine::testing::RandomPositions(kLabelChunk + 300, 36, 5))
    alone.push_back(LabelledPosition{position, 99});
  std::vector<LabelledPosition> shared = alone;
  std::vector<float> stage(weights::kEntriesPerStage, 0.0f);
  FitSettings settings;
  settings.epochs = 5;
  FitStage(TinyDataSet(), settings, &stage);
  // Every stage gets the same fitted weights, so the search has non-trivial weights whichever
  // stage its leaves fall in.
  const std::vector<std::vector<float>> stages(weights::kStageCount, stage);
  LabelBySearch(stages, 3, 1, alone.data(), alone.data() + alone.size());
  LabelBySearch(stages, 3, 3, shared.data(), shared.data() + shared.size());
  int labelled = 0;
  for (std::size_t i = 0; i < alone.size(); ++i) {
    ASSERT_EQ(alone[i].score, shared[i].score) << i;
    labelled += alone[i].score != 99;
  }
  // Two runs that both skipped a position would still agree, so this also requires that no label
  // stayed at 99.
  EXPECT_EQ(labelled, static_cast<int>(alone.size()));
}

TEST(Trainer, WritesAFileTheEngineAccepts) {
  // One value throughout makes the first stored entry predictable whatever the order of the
  // tables.
  const std::vector<std::vector<float>> stages(weights::kStageCount,
                                               std::vector<float>(weights::kEntriesPerStage, 1.5f));
  const std::string path = ::testing::TempDir() + "trainer_test_weights.bin";
  ASSERT_EQ(WriteWeightsFile(path, stages), 1);
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  EXPECT_EQ(weights::CheckFile(bytes.data(), bytes.size()), weights::FileCheck::Good);
  EXPECT_EQ(bytes[weights::kHeaderBytes], 150);  // 1.5 discs in hundredths, little-endian
  // 150 fits in the low byte, so the byte after it must be zero.
  EXPECT_EQ(bytes[weights::kHeaderBytes + 1], 0);
}

}  // namespace
}  // namespace tavolen::training
