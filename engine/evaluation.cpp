#include "engine/evaluation.h"

#include <algorithm>

#include "engine/learned_evaluation.h"
#include "engine/stability.h"

namespace tavolen::engine {

namespace {

// The X cell diagonally inside each corner, and the two C cells beside it, paired with their corner.
struct CornerZone {
  Bits corner;
  Bits x;
  Bits c;
};
constexpr CornerZone kZones[4] = {
    {BitAt(0, 0), BitAt(1, 1), BitAt(1, 0) | BitAt(0, 1)},
    {BitAt(7, 0), BitAt(6, 1), BitAt(6, 0) | BitAt(7, 1)},
    {BitAt(0, 7), BitAt(1, 6), BitAt(1, 7) | BitAt(0, 6)},
    {BitAt(7, 7), BitAt(6, 6), BitAt(6, 7) | BitAt(7, 6)},
};

// A weight that moves from its opening value to its ending value as the board fills.
struct Weight {
  int opening;
  int ending;
};

constexpr Weight kMobility{70, 45};
constexpr Weight kPotentialMobility{25, 8};
constexpr Weight kCorner{400, 250};
constexpr Weight kXCell{-220, -60};
constexpr Weight kCCell{-70, -20};
constexpr Weight kStable{60, 90};
constexpr Weight kDiscs{-6, 15};
constexpr Weight kParity{0, 90};

// Result: weight at this stage (discs on the board, 4 to 64) times the feature's value.
int Weighed(Weight weight, int discs, int value) {
  const int stage = discs - 4;
  return (weight.opening * (60 - stage) + weight.ending * stage) * value / 60;
}

// Result: own's X cells minus other's, counting only X cells whose corner is empty; the same for C cells
// in *cCells.
int XCellDifference(Bits own, Bits other, int* cCells) {
  int x = 0;
  int c = 0;
  const Bits empty = ~(own | other);
  for (const CornerZone& zone : kZones) {
    if ((zone.corner & empty) == 0) continue;
    x += Count(own & zone.x) - Count(other & zone.x);
    c += Count(own & zone.c) - Count(other & zone.c);
  }
  *cCells = c;
  return x;
}

// Result: own's stable discs minus other's. Before any corner is taken no disc is stable but on full
// lines, rare then, so the search is spared the count.
int StableDifference(Bits own, Bits other) {
  if (((own | other) & kCorners) == 0) return 0;
  const FullLines full = FindFullLines(own | other);
  return Count(StableDiscs(own, full)) - Count(StableDiscs(other, full));
}

}  // namespace

int Evaluate(const Position& position) {
  const Bits own = position.mover;
  const Bits other = position.opponent;
  const Bits empty = position.Empty();
  const int discs = Count(own | other);
  int cCells = 0;
  const int xCells = XCellDifference(own, other, &cCells);
  int score = Weighed(kMobility, discs, Count(LegalMoves(own, other)) - Count(LegalMoves(other, own)));
  score +=
      Weighed(kPotentialMobility, discs, Count(Neighbours(other, empty)) - Count(Neighbours(own, empty)));
  score += Weighed(kCorner, discs, Count(own & kCorners) - Count(other & kCorners));
  score += Weighed(kXCell, discs, xCells) + Weighed(kCCell, discs, cCells);
  score += Weighed(kStable, discs, StableDifference(own, other));
  score += Weighed(kDiscs, discs, Count(own) - Count(other));
  score += Weighed(kParity, discs, (64 - discs) % 2 == 1 ? 1 : -1);
  return std::clamp(score, -kEvaluationLimit, kEvaluationLimit);
}

Evaluator EvaluatorOf(Evaluation evaluation) {
  if (evaluation == Evaluation::HandSet) return &Evaluate;
  return HasFastEvaluation() ? &EvaluateLearnedFast : &EvaluateLearned;
}

}  // namespace tavolen::engine
