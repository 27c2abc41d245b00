#include "engine/learned_evaluation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/avx2_moves.h"
#include "engine/cpu_paths.h"
#include "engine/evaluation.h"
#include "engine/pattern_pext.h"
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

namespace {

// The evaluation's sum; kFast reads the patterns by pext, counts by popcnt and finds the moves by AVX2,
// for a caller compiled for those instructions.
template <bool kFast>
[[gnu::always_inline]] inline int SumOfWeights(const Position& position, const unsigned char* stages) {
  const auto count = [](Bits set) {
    return kFast ? static_cast<int>(__builtin_popcountll(set)) : Count(set);
  };
  const auto moves = [](Bits own, Bits other) {
    return kFast ? Avx2LegalMoves(own, other) : LegalMoves(own, other);
  };
  const Bits empty = position.Empty();
  const int discs = 64 - count(empty);
  const unsigned char* stage =
      stages + 2 * std::size_t{weights::kEntriesPerStage} * static_cast<std::size_t>(weights::StageOf(discs));
  int indices[patterns::kInstanceCount];
  if constexpr (kFast) {
    patterns::ExtractIndices(position, indices);
  } else {
    patterns::ReadIndices(position, indices);
  }
  int score = 0;
  for (std::size_t i = 0; i < std::size(indices); ++i) score += WeightAt(stage, kTableStarts[i] + indices[i]);
  const int own = std::min(count(moves(position.mover, position.opponent)), weights::kMobilityEntries - 1);
  const int other = std::min(count(moves(position.opponent, position.mover)), weights::kMobilityEntries - 1);
  score += WeightAt(stage, weights::kOwnMobility + own) + WeightAt(stage, weights::kOtherMobility + other);
  score += WeightAt(stage, weights::kOwnFrontier + count(Neighbours(position.mover, empty)));
  score += WeightAt(stage, weights::kOtherFrontier + count(Neighbours(position.opponent, empty)));
  score += WeightAt(stage, weights::kParity + (64 - discs) % 2);
  return std::clamp(score, -kEvaluationLimit, kEvaluationLimit);
}

}  // namespace

int EvaluateWith(const Position& position, const unsigned char* stages) {
  return SumOfWeights<false>(position, stages);
}

bool HasFastEvaluation() {
  static const bool fast = [] {
    __builtin_cpu_init();
    // The first two generations of AMD's Zen run pext in microcode, slower than the pieces' reading.
    const bool slowExtract = __builtin_cpu_is("znver1") || __builtin_cpu_is("znver2");
    return ChosenPaths().recursions && !slowExtract;
  }();
  return fast;
}

__attribute__((target("popcnt,avx2,bmi2"))) int EvaluateLearnedFast(const Position& position) {
  return SumOfWeights<true>(position, CheckedWeights());
}

}  // namespace tavolen::engine
