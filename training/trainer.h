// The fit of the learned evaluation's weights to labelled positions: each position sums one weight per
// pattern instance and per other feature of its stage (engine/weights_format.h), and gradient descent
// moves those weights toward the positions' final disc differences. Weights stay symmetric: every
// combination of a pattern's discs shares its weight with the combinations that a symmetry of the
// pattern's own cells makes of it (the edge read backwards, say), so that the score of a position is the
// score of its mirror images.
#pragma once

#include <array>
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
};

// Moves *weights (in discs, one per entry of a stage, canonical entries only) toward the scores of the
// positions by gradient descent. Result: the mean squared error (discs squared) after each epoch.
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
// stages' weights (the positions' own stage and every later one fitted already, as training goes from the
// end of the game backwards).
void LabelBySearch(const std::vector<std::vector<float>>& stages, int depth,
                   std::vector<LabelledPosition>* positions);

// Writes the stages' weights (in discs, each stage a full table) as a weights file. Result: 1 when
// written, else 0.
int WriteWeightsFile(const std::string& path, const std::vector<std::vector<float>>& stages);

}  // namespace tavolen::training
