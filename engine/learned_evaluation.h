// The learned evaluation: for each stage of the game, a weight for every combination of discs of every
// pattern (patterns.h) and for the counts of both sides' legal moves and of the empty cells next to their
// discs, and for the parity of the empty cells; the sum of a position's weights is its score. The
// weights are built into the program (weights/evaluation.bin), made by training/ from the engine's own
// self-play. Scores are in hundredths of a disc, within +-kEvaluationLimit, as Evaluate's.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace tavolen::engine {

// Result: the learned evaluation of position for its mover, higher is better, within +-kEvaluationLimit.
int EvaluateLearned(const Position& position);

// Result: the same, compiled for the processor's popcnt, AVX2 and BMI2 instructions (the patterns read
// by pext): only where HasFastEvaluation().
int EvaluateLearnedFast(const Position& position);

// Result: whether this processor runs the solver's fast path (cpu_paths.h: those instructions among
// them, and the plain kernels not asked for) and has a pext that pays.
bool HasFastEvaluation();

// Result: the same with the weights of a weights file's stages (the bytes after its header); the
// trainer evaluates the weights it is fitting this way.
int EvaluateWith(const Position& position, const unsigned char* stages);

// Result: the weight of entry (see weights_format.h) at stage, from the built-in file.
int LearnedWeight(int stage, int entry);

// The built-in weights file's bytes and size.
const unsigned char* BuiltInWeights();
std::size_t BuiltInWeightsSize();

}  // namespace tavolen::engine
