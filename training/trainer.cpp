/*
 * Turns positions into lists of weight indices, fits one stage's weights to their scores, and
 * converts fitted stages to bytes for a file or for labelling by search. FeaturesOf maps each
 * pattern entry through the shared Canonical table, so FitStage and MeanSquaredError touch
 * canonical entries only. SpreadToSymmetric must therefore run on a fitted stage before
 * StageBytes, which writes entries as they stand. LabelBySearch and WriteWeightsFile both go
 * through StageBytes, so the search sees the same rounded weights as the file. The parallel steps
 * are arranged so that the thread count cannot change a result.
 */
#include "training/trainer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>

#include "engine/learned_evaluation.h"
#include "engine/midgame.h"
#include "engine/weights_format.h"

namespace tavolen::training {

namespace {

namespace patterns = engine::patterns;
namespace weights = engine::weights;

// Result: index with its digits moved as symmetry moves the family's cells, when symmetry maps the
// family's set of cells onto itself; else -1.
int MovedIndex(const patterns::Family& family, int symmetry, int index) {
  // The sets must match, or a moved cell would have no place in the family and its slot in moved
  // would stay unset.
  if (patterns::CellsUnder(family, symmetry) != patterns::CellsUnder(family, 0)) return -1;
  int digits[patterns::kMaxCells];
  // The first cell is the most significant base-3 digit, so digits are peeled off from the last
  // cell backwards. In a three-cell family index 5 has digits 0, 1, 2; a symmetry that reverses
  // the cells gives 2, 1, 0, which is index 21.
  for (int k = family.cellCount - 1; k >= 0; --k, index /= 3) digits[k] = index % 3;
  int moved[patterns::kMaxCells];
  for (int k = 0; k < family.cellCount; ++k) {
    const int to = patterns::Symmetric(family.cells[k], symmetry);
    for (int j = 0; j < family.cellCount; ++j) {
      if (family.cells[j] == to) moved[j] = digits[k];
    }
  }
  int result = 0;
  for (int k = 0; k < family.cellCount; ++k) result = result * 3 + moved[k];
  return result;
}

// For every entry of the pattern tables, the entry that stands for it and its symmetric combinations:
// the lowest of them.
std::vector<int> MakeCanonical() {
  std::vector<int> canonical(patterns::kPatternEntries);
  for (int f = 0; f < patterns::kFamilyCount; ++f) {
    const patterns::Family& family = patterns::kFamilies[f];
    const int start = patterns::TableStart(f);
    for (int index = 0; index < patterns::PowerOf3(family.cellCount); ++index) {
      // Every combination in a symmetric group finds the same lowest index, so the group shares
      // one weight. In the example of 5 and 21, both map to 5, and 5 maps to itself.
      int lowest = index;
      for (int symmetry = 1; symmetry < 8; ++symmetry) {
        const int moved = MovedIndex(family, symmetry, index);
        if (moved >= 0 && moved < lowest) lowest = moved;
      }
      // Kept as an offset into the whole stage, not into the family's own table, so that callers
      // can index the weights directly.
      canonical[static_cast<std::size_t>(start + index)] = start + lowest;
    }
  }
  return canonical;
}

const std::vector<int>& Canonical() {
  // Built on first use; C++ makes this initialisation happen once even when several threads of
  // FitStage arrive together.
  static const std::vector<int> canonical = MakeCanonical();
  return canonical;
}

// Result: the score of features under weights, in discs.
double ScoreOf(const Features& features, const std::vector<float>& weights) {
  double score = 0;
  for (const int entry : features) score += weights[static_cast<std::size_t>(entry)];
  return score;
}

// Errors are summed in units of 1/kFixedScale disc, as integers, whatever order the threads add them in.
constexpr double kFixedScale = 65536.0;

}  // namespace

// Splits by count * part / parts, so sizes differ by at most one: 10 items on 4 threads give
// [0,2), [2,5), [5,7), [7,10). work is called once for each part even when its range is empty,
// which FitStage and LabelBySearch rely on. A thread count below 1 means one part, run by the
// caller.
void InParallel(int threads, std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
  const std::size_t parts = threads < 1 ? 1 : static_cast<std::size_t>(threads);
  std::vector<std::thread> workers;
  for (std::size_t part = 1; part < parts; ++part)
    workers.emplace_back(work, count * part / parts, count * (part + 1) / parts);
  work(0, count / parts);
  for (std::thread& worker : workers) worker.join();
}

Features FeaturesOf(const engine::Position& position) {
  Features features{};
  const std::vector<int>& canonical = Canonical();
  for (int i = 0; i < patterns::kInstanceCount; ++i) {
    const patterns::Instance& instance = patterns::kInstances[static_cast<std::size_t>(i)];
    const int entry = patterns::TableStart(instance.family) + patterns::IndexOf(instance, position);
    features[static_cast<std::size_t>(i)] = canonical[static_cast<std::size_t>(entry)];
  }
  const engine::Bits empty = position.Empty();
  const int own = engine::Count(engine::LegalMoves(position.mover, position.opponent));
  const int other = engine::Count(engine::LegalMoves(position.opponent, position.mover));
  int* rest = features.data() + patterns::kInstanceCount;
  // Counts too large for the table share its last entry, so the index stays inside its own block
  // of weights.
  rest[0] = weights::kOwnMobility + (own < weights::kMobilityEntries ? own : weights::kMobilityEntries - 1);
  rest[1] =
      weights::kOtherMobility + (other < weights::kMobilityEntries ? other : weights::kMobilityEntries - 1);
  // The two frontier counts are not clamped, so their blocks must have an entry for every count
  // that can occur.
  rest[2] = weights::kOwnFrontier + engine::Count(engine::Neighbours(position.mover, empty));
  rest[3] = weights::kOtherFrontier + engine::Count(engine::Neighbours(position.opponent, empty));
  rest[4] = weights::kParity + engine::Count(empty) % 2;
  return features;
}

// weights must already have an entry for every index that FeaturesOf can return; its values are
// the starting point of the descent.
std::vector<double> FitStage(const std::vector<LabelledPosition>& positions, const FitSettings& settings,
                             std::vector<float>* weights) {
  // Features depend on the positions alone, so they are worked out once and reused in every epoch.
  std::vector<Features> features(positions.size());
  InParallel(settings.threads, positions.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) features[i] = FeaturesOf(positions[i].position);
  });
  std::vector<double> counts(weights->size(), 0.0);
  for (const Features& entries : features) {
    // Counts occurrences, not positions: two instances in one position may share an entry, and the
    // gradient then adds that position's error twice as well.
    for (const int entry : entries) counts[static_cast<std::size_t>(entry)] += 1;
  }
  const int threads = settings.threads < 1 ? 1 : settings.threads;
  // One full gradient per part lets threads add without locks. The weights are only read while the
  // parts run and change after all have joined.
  std::vector<std::vector<std::int64_t>> gradients(static_cast<std::size_t>(threads),
                                                   std::vector<std::int64_t>(weights->size()));
  std::vector<std::int64_t> squares(static_cast<std::size_t>(threads));
  std::vector<double> errors;
  for (int epoch = 0; epoch < settings.epochs; ++epoch) {
    std::atomic<int> nextPart{0};
    InParallel(threads, positions.size(), [&](std::size_t begin, std::size_t end) {
      // Parts take slots in order of arrival, which may vary between runs. This is harmless
      // because the slots are added up as integers, where order does not matter. The counter is
      // new in each epoch, so slots start again at 0.
      const auto part = static_cast<std::size_t>(nextPart++);
      std::vector<std::int64_t>& gradient = gradients[part];
      // Clears the previous epoch's sums; a part with an empty range must do this too, or its old
      // gradient would be counted again.
      std::fill(gradient.begin(), gradient.end(), 0);
      std::int64_t sum = 0;
      for (std::size_t i = begin; i < end; ++i) {
        const double error = positions[i].score - ScoreOf(features[i], *weights);
        // Rounding happens per position, before any sum, so the split into parts cannot affect it.
        // An error of 1.5 discs adds 98304 here and 576 to the squares, which are in units of
        // 1/256.
        const auto fixed = static_cast<std::int64_t>(std::llround(error * kFixedScale));
        sum += static_cast<std::int64_t>(std::llround(error * error * 256.0));
        for (const int entry : features[i]) gradient[static_cast<std::size_t>(entry)] += fixed;
      }
      squares[part] = sum;
    });
    std::int64_t squareSum = 0;
    for (const std::int64_t part : squares) squareSum += part;
    for (std::size_t entry = 0; entry < weights->size(); ++entry) {
      // Entries that no position uses keep their value. Non-canonical pattern entries are among
      // them, as FeaturesOf never returns them.
      if (counts[entry] == 0) continue;
      std::int64_t total = 0;
      for (const std::vector<std::int64_t>& gradient : gradients) total += gradient[entry];
      // With the default settings, 95 occurrences whose errors sum to 190 discs and a weight of 1
      // give a pull of 190 - 2 = 188, and a step of 0.02 * 188 / (95 + 5) = 0.0376.
      const double pull =
          static_cast<double>(total) / kFixedScale - settings.regularisation * (*weights)[entry];
      (*weights)[entry] += static_cast<float>(settings.rate * pull / (counts[entry] + settings.damping));
    }
    // The squares were gathered before this epoch's update, so the value describes the weights the
    // epoch started with.
    errors.push_back(positions.empty()
                         ? 0.0
                         : static_cast<double>(squareSum) / 256.0 / static_cast<double>(positions.size()));
  }
  return errors;
}

// Works with weights before or after SpreadToSymmetric, since only canonical entries are looked
// up.
double MeanSquaredError(const std::vector<LabelledPosition>& positions, const std::vector<float>& weights) {
  double squares = 0;
  for (const LabelledPosition& labelled : positions) {
    const double error = labelled.score - ScoreOf(FeaturesOf(labelled.position), weights);
    squares += error * error;
  }
  return positions.empty() ? 0.0 : squares / static_cast<double>(positions.size());
}

// Can work in place because a canonical entry maps to itself, so no source is changed before it is
// copied. Entries beyond the pattern tables are left alone.
void SpreadToSymmetric(std::vector<float>* weights) {
  const std::vector<int>& canonical = Canonical();
  for (std::size_t entry = 0; entry < canonical.size(); ++entry) {
    (*weights)[entry] = (*weights)[static_cast<std::size_t>(canonical[entry])];
  }
}

std::vector<unsigned char> StageBytes(const std::vector<std::vector<float>>& stages) {
  std::vector<unsigned char> bytes;
  for (const std::vector<float>& stage : stages) {
    for (const float weight : stage) {
      // Weights become whole hundredths of a disc, limited to what 16 signed bits hold, -327.68 to
      // 327.67 discs; without the limit a large weight would not fit the conversion below.
      const double hundredths = std::round(weight * 100.0);
      const double clamped = hundredths > 32767 ? 32767 : hundredths < -32768 ? -32768 : hundredths;
      // The unsigned form makes the shift well defined for negative weights. The low byte goes
      // first: -1.5 discs is -150, or 0xFF6A, stored as 6A FF.
      const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped));
      bytes.push_back(static_cast<unsigned char>(word & 0xff));
      bytes.push_back(static_cast<unsigned char>(word >> 8));
    }
  }
  return bytes;
}

void LabelBySearch(const std::vector<std::vector<float>>& stages, int depth, int threads,
                   LabelledPosition* begin, LabelledPosition* end) {
  // Static so that the evaluator below can reach the bytes without a capture. All calls share this
  // one buffer, so two calls must not overlap.
  static std::vector<unsigned char> bytes;
  bytes = StageBytes(stages);
  const engine::Evaluator evaluate = [](const engine::Position& position) {
    return engine::EvaluateWith(position, bytes.data());
  };
  const std::size_t count = static_cast<std::size_t>(end - begin);
  // Rounds up so that a short last chunk counts: 2500 positions make 3 chunks, the last holding
  // 452.
  const std::size_t chunks = (count + kLabelChunk - 1) / kLabelChunk;
  std::atomic<std::size_t> nextChunk{0};
  // The range is ignored: each thread takes the next free chunk until none is left, which evens
  // out chunks of unequal cost.
  InParallel(threads, static_cast<std::size_t>(threads), [&](std::size_t, std::size_t) {
    const std::atomic<bool> never{false};
    for (std::size_t chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
      // Positions within a chunk share this table and are searched in order, so a label may depend
      // on earlier ones in its chunk, but not on which thread took it. Changing kLabelChunk can
      // therefore change labels.
      engine::HashTable table(4);
      LabelledPosition* const last = begin + std::min(count, (chunk + 1) * kLabelChunk);
      for (LabelledPosition* labelled = begin + chunk * kLabelChunk; labelled < last; ++labelled) {
        // The flag stays false and the other two arguments are the largest values of their types,
        // so that labels depend on depth and not on timing.
        engine::SearchControl control(never, engine::Clock::time_point::max(), UINT64_MAX);
        engine::MidgameSearch search(table, control, evaluate);
        table.NextSearch();
        const int score = search.Search(labelled->position, depth, -engine::kInfinity, engine::kInfinity);
        // Takes the win margin off a decided score, leaving hundredths of a disc: kWinMargin +
        // 1200 becomes 12 discs. The division drops fractions toward zero, so 250 gives 2 and -250
        // gives -2.
        const int beyond = score >= engine::kWinMargin    ? engine::kWinMargin
                           : score <= -engine::kWinMargin ? -engine::kWinMargin
                                                          : 0;
        const int discs = (score - beyond) / 100;
        labelled->score = discs > 64 ? 64 : discs < -64 ? -64 : discs;
      }
    }
  });
}

int WriteWeightsFile(const std::string& path, const std::vector<std::vector<float>>& stages) {
  std::vector<unsigned char> bytes(weights::kMagic, weights::kMagic + 4);
  const auto put = [&bytes](std::uint32_t value) {
    // Shifts put the low byte first whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i) & 0xff));
  };
  put(weights::kFormatVersion);
  put(static_cast<std::uint32_t>(stages.size()));
  // The header holds a single entry count, taken from the first stage, so all stages must have the
  // same length.
  put(stages.empty() ? 0 : static_cast<std::uint32_t>(stages[0].size()));
  const std::vector<unsigned char> entries = StageBytes(stages);
  bytes.insert(bytes.end(), entries.begin(), entries.end());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file ? 1 : 0;
}

}  // namespace tavolen::training
