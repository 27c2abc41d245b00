/*
 * Scores a position by adding up 16-bit weights from the block that belongs to its disc count.
 * EvaluateLearned and LearnedWeight read the embedded file through CheckedWeights, which validates
 * it on first use and skips its header. EvaluateWith takes any such block of stages and does not
 * check it, so its caller must pass bytes in the same layout.
 */
#include "engine/learned_evaluation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/evaluation.h"
#include "engine/pattern_pieces.h"
#include "engine/weights_format.h"

// The weights file as the assembler embeds it (embedded_weights.cpp).
extern "C" const unsigned char tavolen_evaluation_weights[];
// Only the address of this symbol matters: it marks the end of the data, and the size is the
// distance between the two symbols.
extern "C" const unsigned char tavolen_evaluation_weights_end[];

namespace tavolen::engine {

namespace {

// Result: the built-in file's weights, checked once; a build whose file does not fit cannot evaluate and
// stops here (the build's own check makes this unreachable).
const unsigned char* CheckedWeights() {
  // Initialising a local static runs the check exactly once, even when several search threads
  // arrive together.
  static const unsigned char* const entries = [] {
    if (weights::CheckFile(BuiltInWeights(), BuiltInWeightsSize()) != weights::FileCheck::Good) {
      std::fputs("tavolen: the built-in evaluation weights do not fit this program\n", stderr);
      std::abort();
    }
    return BuiltInWeights() + weights::kHeaderBytes;
  }();
  return entries;
}

// Where each instance's table starts among a stage's weights.
constexpr std::array<int, patterns::kInstanceCount> MakeTableStarts() {
  std::array<int, patterns::kInstanceCount> starts{};
  // The start depends only on the family, so instances of one family share a table.
  for (std::size_t i = 0; i < starts.size(); ++i)
    starts[i] = patterns::TableStart(patterns::kInstances[i].family);
  return starts;
}

constexpr std::array<int, patterns::kInstanceCount> kTableStarts = MakeTableStarts();

// Result: entry `entry` of a stage's weights that start at `stage`.
int WeightAt(const unsigned char* stage, int entry) {
  std::int16_t weight;
  // The file is a plain byte array with no promised alignment, so the weight is copied out rather
  // than read through a cast pointer. Its bytes are taken in the machine's own order.
  std::memcpy(&weight, stage + 2 * entry, sizeof weight);
  return weight;
}

}  // namespace

const unsigned char* BuiltInWeights() {
  return tavolen_evaluation_weights;
}

std::size_t BuiltInWeightsSize() {
  return static_cast<std::size_t>(tavolen_evaluation_weights_end - tavolen_evaluation_weights);
}

int LearnedWeight(int stage, int entry) {
  // Offsets are in bytes, two for each weight, and stages follow one another without gaps.
  return WeightAt(
      CheckedWeights() + 2 * std::size_t{weights::kEntriesPerStage} * static_cast<std::size_t>(stage), entry);
}

int EvaluateLearned(const Position& position) {
  return EvaluateWith(position, CheckedWeights());
}

int EvaluateWith(const Position& position, const unsigned char* stages) {
  const Bits empty = position.Empty();
  const int discs = 64 - Count(empty);
  const unsigned char* stage =
      stages + 2 * std::size_t{weights::kEntriesPerStage} * static_cast<std::size_t>(weights::StageOf(discs));
  int indices[patterns::kInstanceCount];
  patterns::ReadIndices(position, indices);
  int score = 0;
  // Each index counts from the start of its own instance's table, hence the added start.
  for (std::size_t i = 0; i < std::size(indices); ++i) score += WeightAt(stage, kTableStarts[i] + indices[i]);
  // Move counts beyond the table share its last entry; without the cap they would read the weights
  // of another feature.
  const int own =
      std::min(Count(LegalMoves(position.mover, position.opponent)), weights::kMobilityEntries - 1);
  const int other =
      std::min(Count(LegalMoves(position.opponent, position.mover)), weights::kMobilityEntries - 1);
  score += WeightAt(stage, weights::kOwnMobility + own) + WeightAt(stage, weights::kOtherMobility + other);
  score += WeightAt(stage, weights::kOwnFrontier + Count(Neighbours(position.mover, empty)));
  score += WeightAt(stage, weights::kOtherFrontier + Count(Neighbours(position.opponent, empty)));
  // With 41 discs, 23 cells are empty and the second parity weight is used; with 40 discs, the
  // first.
  score += WeightAt(stage, weights::kParity + (64 - discs) % 2);
  return std::clamp(score, -kEvaluationLimit, kEvaluationLimit);
}

}  // namespace tavolen::engine
