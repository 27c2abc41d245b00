// The fit of the learned evaluation's weights to labelled positions: each position sums one weight per
// pattern instance and per other feature of its stage (engine/weights_format.h), and gradient descent
// moves those weights toward the positions' final disc differences. Weights stay symmetric: every
// combination of a pattern's discs shares its weight with the combinations that a symmetry of the
// pattern's own cells makes of it (the edge read backwards, say), so that the score of a position is the
// score of its mirror images.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/patterns.h"
#include "training/training_data.h"

namespace tavolen::training {

// The weights a position sums: the canonical entry of each pattern instance, then the other features.
inline constexpr int kFeatureCount = engine::patterns::kInstanceCount + 5;
using Features = std::array<int, kFeatureCount>;

// Result: the entries (within its stage's weights) that position's evaluation sums.
Features FeaturesOf(const engine::Position& position);

struct FitSettings {
  int epochs = 200;
  double rate = 0.02;         // step, as a share of an entry's mean error
  double damping = 5;         // added to an entry's count of positions, so that rare entries move less
  double regularisation = 2;  // pull of each weight toward zero, as a count of positions scoring it 0
  int threads = 1;            // threads that share each epoch's positions
};

// Runs work(begin, end) over the parts of [0, count) on threads threads (the calling one among them)
// and returns when all are done.
void InParallel(int threads, std::size_t count, const std::function<void(std::size_t, std::size_t)>& work);

// Moves *weights (in discs, one per entry of a stage, canonical entries only) toward the scores of the
// positions by gradient descent; the sums of each epoch are exact (fixed point), so that the weights are
// the same on any number of threads. Result: the mean squared error (discs squared) after each epoch.
std::vector<double> FitStage(const std::vector<LabelledPosition>& positions, const FitSettings& settings,
                             std::vector<float>* weights);

// Result: the mean squared error (discs squared) of the weights' scores of the positions (0 for none).
double MeanSquaredError(const std::vector<LabelledPosition>& positions, const std::vector<float>& weights);

// Copies each canonical entry's weight to the entries that share it.
void SpreadToSymmetric(std::vector<float>* weights);

// Result: the stages' weights (in discs, each stage a full table) as a weights file's bytes after its
// header, for the engine's evaluation (EvaluateWith).
std::vector<unsigned char> StageBytes(const std::vector<std::vector<float>>& stages);

// Labels each position with the score in discs of a midgame search of depth whose evaluation has the
// stages' weights (the stages of the search's leaves fitted already, as training goes from the end of the
// game backwards), on threads threads. Each run of kLabelChunk positions has a fresh table, so that the
// labels are the same on any number of threads.
inline constexpr std::size_t kLabelChunk = 1024;
void LabelBySearch(const std::vector<std::vector<float>>& stages, int depth, int threads,
                   LabelledPosition* begin, LabelledPosition* end);

// Writes the stages' weights (in discs, each stage a full table) as a weights file. Result: 1 when
// written, else 0.
int WriteWeightsFile(const std::string& path, const std::vector<std::vector<float>>& stages);

}  // namespace tavolen::training
