// Measures the selective search's model (engine/selective_cuts.h) on positions of our own self-play
// (training/selfplay's data): for each stage, PER_STAGE positions spread over the file are searched to
// every depth up to kLastCutDepth with the learned evaluation and no cuts, and for each depth the score
// there is fitted by least squares on the score at its shallow depth. Prints the table and writes it as
// the source of selective_cuts.cpp. A stage without positions gets a spread no cut can pass.
//   measure_cuts DATA PER_STAGE OUTPUT
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/evaluation.h"
#include "engine/hash_table.h"
#include "engine/learned_evaluation.h"
#include "engine/midgame.h"
#include "engine/selective_cuts.h"
#include "training/training_data.h"

namespace tavolen::training {
namespace {

using engine::kCutDepths;
using engine::kCutStages;
using engine::kFirstCutDepth;
using engine::kLastCutDepth;
using engine::Position;

// A position's scores searched to depths 0 to kLastCutDepth.
using Scores = std::vector<int>;

// Result: position's scores at every depth, deepened one move at a time on a fresh table.
Scores ScoresOf(const Position& position) {
  engine::HashTable table(16);
  const std::atomic<bool> never{false};
  engine::SearchControl control(never, engine::Clock::time_point::max(), UINT64_MAX);
  engine::MidgameSearch search(table, control, &engine::EvaluateLearned);
  Scores scores;
  for (int depth = 0; depth <= kLastCutDepth; ++depth)
    scores.push_back(search.Search(position, depth, -engine::kInfinity, engine::kInfinity));
  return scores;
}

// Result: the least-squares fit of the scores at depth on those at its shallow depth; pairs where
// either search saw the game's end are left out (their scores are no evaluation).
engine::CutModel Fit(const std::vector<Scores>& stage, int depth) {
  const int shallow = engine::ShallowDepth(depth);
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Scores& scores : stage) {
    const double x = scores[static_cast<std::size_t>(shallow)], y = scores[static_cast<std::size_t>(depth)];
    if (std::abs(x) >= engine::kEvaluationLimit || std::abs(y) >= engine::kEvaluationLimit) continue;
    n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  if (n < 10) return engine::CutModel{shallow, 1.0, 0.0, 1e6};
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double offset = (sy - slope * sx) / n;
  double squares = 0;
  for (const Scores& scores : stage) {
    const double x = scores[static_cast<std::size_t>(shallow)], y = scores[static_cast<std::size_t>(depth)];
    if (std::abs(x) >= engine::kEvaluationLimit || std::abs(y) >= engine::kEvaluationLimit) continue;
    squares += (y - slope * x - offset) * (y - slope * x - offset);
  }
  return engine::CutModel{shallow, slope, offset, std::sqrt(squares / (n - 2))};
}

// Result: per stage, the scores of up to perStage positions of that stage spread evenly over data.
std::vector<std::vector<Scores>> Measure(const std::vector<LabelledPosition>& data, int perStage) {
  std::vector<std::vector<Scores>> stages(kCutStages);
  for (int stage = 0; stage < kCutStages; ++stage) {
    std::vector<Position> candidates;
    for (const LabelledPosition& labelled : data) {
      if (engine::CutStageOf(labelled.position.EmptyCount()) == stage)
        candidates.push_back(labelled.position);
    }
    const std::size_t step = candidates.size() / static_cast<std::size_t>(perStage) + 1;
    for (std::size_t i = 0; i < candidates.size(); i += step) {
      stages[static_cast<std::size_t>(stage)].push_back(ScoresOf(candidates[i]));
      std::fprintf(stderr, "stage %d: %zu positions\r", stage,
                   stages[static_cast<std::size_t>(stage)].size());
    }
  }
  return stages;
}

}  // namespace
}  // namespace tavolen::training

int main(int argc, char** argv) {
  using namespace tavolen;
  if (argc != 4) {
    std::fprintf(stderr, "usage: measure_cuts DATA PER_STAGE OUTPUT\n");
    return 2;
  }
  std::vector<training::LabelledPosition> data;
  if (!training::ReadPositions(argv[1], &data)) {
    std::fprintf(stderr, "measure_cuts: cannot read %s\n", argv[1]);
    return 1;
  }
  const auto stages = training::Measure(data, std::atoi(argv[2]));
  std::FILE* out = std::fopen(argv[3], "w");
  if (out == nullptr) return 1;
  std::fprintf(
      out,
      "// Written by training/measure_cuts from %zu positions of training/selfplay's games (at most %s\n"
      "// a stage, searched to depth %d without cuts); do not edit by hand.\n"
      "#include \"engine/selective_cuts.h\"\n\nnamespace tavolen::engine {\n\n"
      "const CutModel kCutModels[kCutStages][kCutDepths] = {\n",
      data.size(), argv[2], engine::kLastCutDepth);
  for (int stage = 0; stage < engine::kCutStages; ++stage) {
    const auto& scores = stages[static_cast<std::size_t>(stage)];
    std::fprintf(out, "    {  // %d to %d empty cells, %zu positions\n", stage * 10, stage * 10 + 9,
                 scores.size());
    for (int depth = engine::kFirstCutDepth; depth <= engine::kLastCutDepth; ++depth) {
      const engine::CutModel model = training::Fit(scores, depth);
      std::printf("stage %d depth %2d from %d: slope %.3f offset %7.1f spread %7.1f\n", stage, depth,
                  model.shallowDepth, model.slope, model.offset, model.spread);
      std::fprintf(out, "        {%d, %.4f, %.1f, %.1f},\n", model.shallowDepth, model.slope, model.offset,
                   model.spread);
    }
    std::fprintf(out, "    },\n");
  }
  std::fprintf(out, "};\n\n}  // namespace tavolen::engine\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
