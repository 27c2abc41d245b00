// Fits the learned evaluation's weights to the positions of self-play (made by selfplay) and writes the
// weights file. The stages are fitted from the end of the game backwards, each starting from the weights
// of the stage after it, on the positions of its own discs and of kOverlapDiscs discs either side (so that
// neighbouring stages stay close and each sees enough positions). Positions solved exactly keep their
// scores; with a SEARCH_DEPTH above 0 the others are labelled afresh, once each, by a search of that depth
// over the weights fitted so far (the first stage that fits a position labels it, and its search's leaves
// lie in stages fitted before), in place of their game's result. One position in ten is held out of the
// fits to measure them against its label. THREADS threads share the labels and the fits; the weights are
// the same on any number of them.
//   train DATA WEIGHTS [EPOCHS [REGULARISATION [SEARCH_DEPTH [THREADS]]]]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/weights_format.h"
#include "training/trainer.h"

namespace tavolen::training {
namespace {

namespace weights = engine::weights;

constexpr int kOverlapDiscs = 2;
// Positions with this many discs or more were solved exactly by selfplay.
constexpr int kExactDiscs = 64 - kSolvedEmpties;

// Result: the discs on position's board.
int DiscsOf(const engine::Position& position) {
  return engine::Count(position.mover | position.opponent);
}

// Result: whether a position is held out of the fit to measure it (one in ten, fixed by its discs).
bool HeldOut(const engine::Position& position) {
  const std::uint64_t mixed =
      (position.mover * 0x9E3779B97F4A7C15ULL) ^ (position.opponent * 0xC2B2AE3D27D4EB4FULL);
  return (mixed >> 32) % 10 == 0;
}

// Result: the first position of sorted (by discs, most first) with fewer than discs discs.
std::size_t FirstBelow(const std::vector<LabelledPosition>& sorted, int discs) {
  return static_cast<std::size_t>(std::partition_point(sorted.begin(), sorted.end(),
                                                       [discs](const LabelledPosition& labelled) {
                                                         return DiscsOf(labelled.position) >= discs;
                                                       }) -
                                  sorted.begin());
}

// Result: 0 when the weights file was written, else 1.
int Train(const char* dataPath, const char* weightsPath, const FitSettings& settings, int searchDepth) {
  std::vector<LabelledPosition> data;
  if (!ReadPositions(dataPath, &data)) {
    std::fprintf(stderr, "train: cannot read %s\n", dataPath);
    return 1;
  }
  std::stable_sort(data.begin(), data.end(), [](const LabelledPosition& a, const LabelledPosition& b) {
    return DiscsOf(a.position) > DiscsOf(b.position);
  });
  const auto heldCount = static_cast<std::size_t>(std::count_if(
      data.begin(), data.end(), [](const LabelledPosition& labelled) { return HeldOut(labelled.position); }));
  std::printf("%zu positions: %zu fitted, %zu held out\n", data.size(), data.size() - heldCount, heldCount);
  const int stages = static_cast<int>(weights::kStageCount);
  std::vector<float> current(weights::kEntriesPerStage, 0.0f);
  std::vector<std::vector<float>> all(static_cast<std::size_t>(stages), current);
  std::size_t labelledEnd = FirstBelow(data, kExactDiscs);  // positions before it have their labels
  for (int stage = stages - 1; stage >= 0; --stage) {
    const auto start = std::chrono::steady_clock::now();
    const int low = 4 + stage * weights::kDiscsPerStage;
    const int high = stage == stages - 1 ? 64 : low + weights::kDiscsPerStage - 1;
    const std::size_t first = FirstBelow(data, high + kOverlapDiscs + 1);
    const std::size_t end = FirstBelow(data, low - kOverlapDiscs);
    if (end > labelledEnd) {
      if (searchDepth > 0) {
        all[static_cast<std::size_t>(stage)] = current;
        LabelBySearch(all, searchDepth, settings.threads, data.data() + labelledEnd, data.data() + end);
      }
      labelledEnd = end;
    }
    std::vector<LabelledPosition> train, held;
    for (std::size_t i = first; i < end; ++i) {
      const LabelledPosition& labelled = data[i];
      const int discs = DiscsOf(labelled.position);
      if (!HeldOut(labelled.position)) {
        train.push_back(labelled);
      } else if (discs >= low && discs <= high) {
        held.push_back(labelled);
      }
    }
    const std::vector<double> errors = FitStage(train, settings, &current);
    SpreadToSymmetric(&current);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "stage %2d (%2d-%2d discs): %8zu positions, error %5.2f -> %5.2f discs, held out %5.2f (%.1f s)\n",
        stage, low, high, train.size(), std::sqrt(errors.empty() ? 0 : errors.front()),
        std::sqrt(errors.empty() ? 0 : errors.back()), std::sqrt(MeanSquaredError(held, current)), seconds);
    std::fflush(stdout);
    all[static_cast<std::size_t>(stage)] = current;
  }
  if (!WriteWeightsFile(weightsPath, all)) {
    std::fprintf(stderr, "train: cannot write %s\n", weightsPath);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tavolen::training

int main(int argc, char** argv) {
  if (argc < 3 || argc > 7) {
    std::fprintf(stderr, "usage: train DATA WEIGHTS [EPOCHS [REGULARISATION [SEARCH_DEPTH [THREADS]]]]\n");
    return 2;
  }
  tavolen::training::FitSettings settings;
  if (argc > 3) settings.epochs = std::atoi(argv[3]);
  if (argc > 4) settings.regularisation = std::atof(argv[4]);
  if (argc > 6) settings.threads = std::max(1, std::atoi(argv[6]));
  return tavolen::training::Train(argv[1], argv[2], settings, argc > 5 ? std::atoi(argv[5]) : 0);
}
