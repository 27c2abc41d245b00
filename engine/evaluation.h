// The static evaluation of a position for the side to move, of our own design: mobility and potential
// mobility, corners and the X and C cells beside empty corners, stable discs, the disc count and parity,
// each weighed by how far the game has gone. Scores are in hundredths of a disc, within +-kEvaluationLimit.
#pragma once

#include "engine/player.h"
#include "engine/position.h"

namespace tavolen::engine {

inline constexpr int kEvaluationLimit = 6000;

// Result: the evaluation of position for its mover, higher is better, within +-kEvaluationLimit.
int Evaluate(const Position& position);

// A static evaluation as the search calls it.
using Evaluator = int (*)(const Position& position);

// Result: the evaluation of that kind: Evaluate, or the learned one (learned_evaluation.h).
Evaluator EvaluatorOf(Evaluation evaluation);

}  // namespace tavolen::engine
