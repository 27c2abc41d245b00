// Fits the learned evaluation's weights to the positions of self-play (made by selfplay) and writes the
// weights file. The stages are fitted from the end of the game backwards, each starting from the weights
// of the stage after it, on the positions of its own discs and of two discs either side (so that
// neighbouring stages stay close where the data are thin). Positions solved exactly keep their scores;
// with a SEARCH_DEPTH above 0 the others are labelled afresh by a search of that depth over the weights
// fitted so far, in place of their game's result. One position in ten is held out to measure the fit
// against the scores of the data.
//   train DATA WEIGHTS [EPOCHS [REGULARISATION [SEARCH_DEPTH]]]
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
constexpr int kExactDiscs = 46;

// Result: whether a position is held out of the fit to measure it (one in ten, fixed by its discs).
bool HeldOut(const engine::Position& position) {
  const std::uint64_t mixed =
      (position.mover * 0x9E3779B97F4A7C15ULL) ^ (position.opponent * 0xC2B2AE3D27D4EB4FULL);
  return (mixed >> 32) % 10 == 0;
}

// Result: the positions of data whose disc count lies within [low, high].
std::vector<LabelledPosition> WithDiscs(const std::vector<LabelledPosition>& data, int low, int high) {
  std::vector<LabelledPosition> chosen;
  for (const LabelledPosition& labelled : data) {
    const int discs = engine::Count(labelled.position.mover | labelled.position.opponent);
    if (discs >= low && discs <= high) chosen.push_back(labelled);
  }
  return chosen;
}

// Result: 0 when the weights file was written, else 1.
int Train(const char* dataPath, const char* weightsPath, const FitSettings& settings, int searchDepth) {
  std::vector<LabelledPosition> data;
  if (!ReadPositions(dataPath, &data)) {
    std::fprintf(stderr, "train: cannot read %s\n", dataPath);
    return 1;
  }
  std::vector<LabelledPosition> fitted, held;
  for (const LabelledPosition& labelled : data)
    (HeldOut(labelled.position) ? held : fitted).push_back(labelled);
  std::printf("%zu positions: %zu fitted, %zu held out\n", data.size(), fitted.size(), held.size());
  const int stages = static_cast<int>(weights::kStageCount);
  std::vector<float> current(weights::kEntriesPerStage, 0.0f);
  std::vector<std::vector<float>> all(static_cast<std::size_t>(stages), current);
  for (int stage = stages - 1; stage >= 0; --stage) {
    const auto start = std::chrono::steady_clock::now();
    const int low = 4 + stage * weights::kDiscsPerStage;
    const int high = stage == stages - 1 ? 64 : low + weights::kDiscsPerStage - 1;
    std::vector<LabelledPosition> train = WithDiscs(fitted, low - kOverlapDiscs, high + kOverlapDiscs);
    if (searchDepth > 0 && low - kOverlapDiscs < kExactDiscs) {
      all[static_cast<std::size_t>(stage)] = current;
      std::vector<LabelledPosition> searched = WithDiscs(train, 0, kExactDiscs - 1);
      LabelBySearch(all, searchDepth, &searched);
      train = WithDiscs(train, kExactDiscs, 64);
      train.insert(train.end(), searched.begin(), searched.end());
    }
    const std::vector<double> errors = FitStage(train, settings, &current);
    SpreadToSymmetric(&current);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "stage %2d (%2d-%2d discs): %7zu positions, error %5.2f -> %5.2f discs, held out %5.2f (%.1f s)\n",
        stage, low, high, train.size(), std::sqrt(errors.empty() ? 0 : errors.front()),
        std::sqrt(errors.empty() ? 0 : errors.back()),
        std::sqrt(MeanSquaredError(WithDiscs(held, low, high), current)), seconds);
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
  if (argc < 3 || argc > 6) {
    std::fprintf(stderr, "usage: train DATA WEIGHTS [EPOCHS [REGULARISATION [SEARCH_DEPTH]]]\n");
    return 2;
  }
  tavolen::training::FitSettings settings;
  if (argc > 3) settings.epochs = std::atoi(argv[3]);
  if (argc > 4) settings.regularisation = std::atof(argv[4]);
  return tavolen::training::Train(argv[1], argv[2], settings, argc > 5 ? std::atoi(argv[5]) : 0);
}
