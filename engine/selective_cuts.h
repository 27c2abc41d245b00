// The selective search's model of how a shallow search foretells a deeper one: the score of a position
// searched to a depth is about slope * (its score searched to ShallowDepth(depth)) + offset, with an error
// of standard deviation spread, all in hundredths of a disc. Measured per stage of the game and per depth
// on positions of the engine's own self-play: selective_cuts.cpp's table was written by
//   training/selfplay 2026 60 games.bin && training/measure_cuts games.bin 150 engine/selective_cuts.cpp
// The search cuts a node when the prediction lies kCutConfidence spreads beyond its window.
#pragma once

namespace tavolen::engine {

struct CutModel {
  int shallowDepth;
  double slope;
  double offset;
  double spread;
};

// The depths measured: nodes searched deeper use the deepest measured depth of the same parity.
inline constexpr int kFirstCutDepth = 3;
inline constexpr int kLastCutDepth = 12;
inline constexpr int kCutDepths = kLastCutDepth - kFirstCutDepth + 1;
// The stages: empty cells / 10, the last one from 50 empty cells on.
inline constexpr int kCutStages = 6;
inline constexpr double kCutConfidence = 1.5;

// Result: the depth of the shallow search that foretells a search to depth (from kFirstCutDepth on):
// about half of it, odd when depth is odd.
constexpr int ShallowDepth(int depth) {
  return depth / 4 * 2 + depth % 2;
}

// Result: the stage of a position with this many empty cells.
constexpr int CutStageOf(int empties) {
  return empties / 10 < kCutStages ? empties / 10 : kCutStages - 1;
}

// Result: the row of the table for a search to depth (at least kFirstCutDepth).
constexpr int CutDepthRow(int depth) {
  const int measured = depth <= kLastCutDepth ? depth : kLastCutDepth - (depth - kLastCutDepth) % 2;
  return measured - kFirstCutDepth;
}

// The measured table, by stage and depth row.
extern const CutModel kCutModels[kCutStages][kCutDepths];

// Result: the model for a search of depth (at least kFirstCutDepth) in a position with empties empty
// cells; its shallowDepth is ShallowDepth(depth) whichever row it was measured in.
inline CutModel CutModelOf(int depth, int empties) {
  CutModel model = kCutModels[CutStageOf(empties)][CutDepthRow(depth)];
  model.shallowDepth = ShallowDepth(depth);
  return model;
}

}  // namespace tavolen::engine
