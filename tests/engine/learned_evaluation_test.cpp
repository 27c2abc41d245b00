// The learned evaluation against a plain reference written here from the patterns' cell names, sharing
// no code with the engine's pattern tables: the same score on random positions and all their mirror
// images, the same score for every mirror image of a position; the pattern indices read by pieces against
// the same read cell by cell; and the weights file's check.
#include "engine/learned_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/evaluation.h"
#include "engine/pattern_pext.h"
#include "engine/pattern_pieces.h"
#include "engine/patterns.h"
#include "engine/weights_format.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine {
namespace {

// The pattern families by their cells' names, in the order of the weights' tables.
const char* const kFamilyCells[] = {
    "a1 b1 c1 d1 e1 f1 g1 h1 b2 g2",
    "a1 b1 c1 a2 b2 c2 a3 b3 c3",
    "a1 b1 c1 d1 e1 a2 b2 c2 d2 e2",
    "a2 b2 c2 d2 e2 f2 g2 h2",
    "a3 b3 c3 d3 e3 f3 g3 h3",
    "a4 b4 c4 d4 e4 f4 g4 h4",
    "a1 b2 c3 d4 e5 f6 g7 h8",
    "b1 c2 d3 e4 f5 g6 h7",
    "c1 d2 e3 f4 g5 h6",
    "d1 e2 f3 g4 h5",
    "e1 f2 g3 h4",
};

struct Cell {
  int column;
  int row;
};

// Result: cell moved by one of the board's eight symmetries.
Cell Mirrored(Cell cell, int symmetry) {
  const int c = symmetry & 1 ? 7 - cell.column : cell.column;
  const int r = symmetry & 2 ? 7 - cell.row : cell.row;
  return symmetry & 4 ? Cell{r, c} : Cell{c, r};
}

// One instance of a family on the board: its table's start and its cells in reading order.
struct PlainInstance {
  int tableStart;
  std::vector<Cell> cells;
};

std::vector<PlainInstance> PlainInstances() {
  std::vector<PlainInstance> instances;
  int tableStart = 0;
  for (const char* names : kFamilyCells) {
    std::vector<Cell> base;
    std::istringstream words(names);
    for (std::string name; words >> name;) base.push_back(Cell{name[0] - 'a', name[1] - '1'});
    std::set<std::set<int>> seen;
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
      PlainInstance instance{tableStart, {}};
      std::set<int> cells;
      for (const Cell cell : base) {
        instance.cells.push_back(Mirrored(cell, symmetry));
        cells.insert(instance.cells.back().row * 8 + instance.cells.back().column);
      }
      if (seen.insert(cells).second) instances.push_back(instance);
    }
    int size = 1;
    for (std::size_t i = 0; i < base.size(); ++i) size *= 3;
    tableStart += size;
  }
  return instances;
}

// Result: 1 the mover's disc, 2 the opponent's, 0 empty.
int PlainCell(const Position& position, Cell cell) {
  const Bits bit = BitAt(cell.column, cell.row);
  return (position.mover & bit) ? 1 : (position.opponent & bit) ? 2 : 0;
}

// Result: whether side (1 or 2) may play on the cell, by walking the eight directions.
bool PlainLegal(const Position& position, Cell cell, int side) {
  if (PlainCell(position, cell) != 0) return false;
  for (int dc = -1; dc <= 1; ++dc) {
    for (int dr = -1; dr <= 1; ++dr) {
      int c = cell.column + dc, r = cell.row + dr, run = 0;
      while (c >= 0 && c < 8 && r >= 0 && r < 8 && PlainCell(position, Cell{c, r}) == 3 - side)
        c += dc, r += dr, ++run;
      if ((dc != 0 || dr != 0) && run > 0 && c >= 0 && c < 8 && r >= 0 && r < 8 &&
          PlainCell(position, Cell{c, r}) == side)
        return true;
    }
  }
  return false;
}

// Result: whether an empty cell touches a disc of side (1 or 2).
bool PlainFrontier(const Position& position, Cell cell, int side) {
  if (PlainCell(position, cell) != 0) return false;
  for (int dc = -1; dc <= 1; ++dc) {
    for (int dr = -1; dr <= 1; ++dr) {
      const int c = cell.column + dc, r = cell.row + dr;
      if (c >= 0 && c < 8 && r >= 0 && r < 8 && PlainCell(position, Cell{c, r}) == side) return true;
    }
  }
  return false;
}

// The learned evaluation cell by cell.
int PlainEvaluation(const Position& position) {
  int discs = 0;
  int counts[5] = {};  // own moves, other moves, own frontier, other frontier
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 8; ++r) {
      discs += PlainCell(position, Cell{c, r}) != 0;
      counts[0] += PlainLegal(position, Cell{c, r}, 1);
      counts[1] += PlainLegal(position, Cell{c, r}, 2);
      counts[2] += PlainFrontier(position, Cell{c, r}, 1);
      counts[3] += PlainFrontier(position, Cell{c, r}, 2);
    }
  }
  const int stage = (discs - 4) / 2;  // two discs a stage; the full board is the last
  int score = 0;
  for (const PlainInstance& instance : PlainInstances()) {
    int index = 0;
    for (const Cell cell : instance.cells) index = index * 3 + PlainCell(position, cell);
    score += LearnedWeight(stage, instance.tableStart + index);
  }
  score += LearnedWeight(stage, weights::kOwnMobility + std::min(counts[0], 39));
  score += LearnedWeight(stage, weights::kOtherMobility + std::min(counts[1], 39));
  score += LearnedWeight(stage, weights::kOwnFrontier + counts[2]);
  score += LearnedWeight(stage, weights::kOtherFrontier + counts[3]);
  score += LearnedWeight(stage, weights::kParity + (64 - discs) % 2);
  return std::clamp(score, -kEvaluationLimit, kEvaluationLimit);
}

// Result: the position moved by a symmetry.
Position MirroredPosition(const Position& position, int symmetry) {
  Position mirrored{0, 0};
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 8; ++r) {
      const Cell to = Mirrored(Cell{c, r}, symmetry);
      if (position.mover & BitAt(c, r)) mirrored.mover |= BitAt(to.column, to.row);
      if (position.opponent & BitAt(c, r)) mirrored.opponent |= BitAt(to.column, to.row);
    }
  }
  return mirrored;
}

TEST(LearnedEvaluation, EqualsThePlainReference) {
  for (const int empties : {58, 45, 30, 16, 3}) {
    for (const Position& position : testing::RandomPositions(40, empties, 26 + empties)) {
      for (int symmetry = 0; symmetry < 8; ++symmetry) {
        const Position mirrored = MirroredPosition(position, symmetry);
        EXPECT_EQ(EvaluateLearned(mirrored), PlainEvaluation(mirrored))
            << std::hex << mirrored.mover << " " << mirrored.opponent;
      }
    }
  }
}

using IndexReader = void (*)(const Position& position, int (&indices)[patterns::kInstanceCount]);

// Result: whether read (the pieces unless told) reads every instance's index of position as IndexOf does
// cell by cell.
::testing::AssertionResult IndicesAsCellByCell(const Position& position,
                                               IndexReader read = &patterns::ReadIndices) {
  int indices[patterns::kInstanceCount];
  read(position, indices);
  for (int i = 0; i < patterns::kInstanceCount; ++i) {
    const int plain = patterns::IndexOf(patterns::kInstances[static_cast<std::size_t>(i)], position);
    if (indices[i] != plain) {
      return ::testing::AssertionFailure()
             << "instance " << i << ": " << indices[i] << " for " << plain << " in " << std::hex
             << position.mover << " " << position.opponent;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PatternPieces, ReadTheIndicesOfRandomGamesAsCellByCell) {
  for (const Position& position : testing::PositionsOfRandomGames(40, 11)) {
    for (int symmetry = 0; symmetry < 8; ++symmetry)
      ASSERT_TRUE(IndicesAsCellByCell(MirroredPosition(position, symmetry)));
  }
}

TEST(PatternPieces, ReadEveryByteOfEveryPieceAsCellByCell) {
  // The piece's cells in the byte's columns are the mover's, its others the opponent's: every entry of
  // every table is read, once for each side.
  for (const patterns::Piece& piece : patterns::kPieces) {
    for (int byte = 0; byte < 256; ++byte) {
      Bits mover = 0;
      for (Bits cells = piece.mask; cells != 0; cells &= cells - 1) {
        if (byte >> (LowestCell(cells) % 8) & 1) mover |= cells & -cells;
      }
      Position position{mover, piece.mask & ~mover};
      if (piece.swapped)
        position = {patterns::Transposed(position.mover), patterns::Transposed(position.opponent)};
      ASSERT_TRUE(IndicesAsCellByCell(position))
          << "piece of instance " << piece.instance << ", byte " << byte;
    }
  }
}

TEST(PatternExtraction, ReadsEveryEntryOfEveryTableAsCellByCell) {
  if (!HasFastEvaluation()) GTEST_SKIP() << "this processor has no fast pext";
  // Each instance's cells whose rank is set in bits are the mover's, its others the opponent's.
  for (const patterns::ExtractTable& table : patterns::kExtractTables) {
    const int cells = Count(table.mask);
    for (int bits = 0; bits < (1 << cells); ++bits) {
      Bits mover = 0;
      int rank = 0;
      for (Bits left = table.mask; left != 0; left &= left - 1, ++rank) {
        if (bits >> rank & 1) mover |= left & -left;
      }
      ASSERT_TRUE(IndicesAsCellByCell(Position{mover, table.mask & ~mover}, &patterns::ExtractIndices))
          << "bits " << bits;
    }
  }
}

TEST(LearnedEvaluation, FastEvaluationEqualsThePlainOne) {
  if (!HasFastEvaluation()) GTEST_SKIP() << "this processor has no fast pext";
  for (const Position& position : testing::PositionsOfRandomGames(40, 13)) {
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
      const Position mirrored = MirroredPosition(position, symmetry);
      ASSERT_EQ(EvaluateLearnedFast(mirrored), EvaluateLearned(mirrored))
          << std::hex << mirrored.mover << " " << mirrored.opponent;
    }
  }
}

TEST(LearnedEvaluation, ScoresEveryMirrorImageAlike) {
  for (const Position& position : testing::PositionsOfRandomGames(6, 7)) {
    const int score = EvaluateLearned(position);
    for (int symmetry = 1; symmetry < 8; ++symmetry) {
      EXPECT_EQ(EvaluateLearned(MirroredPosition(position, symmetry)), score) << "symmetry " << symmetry;
    }
  }
}

TEST(LearnedEvaluation, IsNoZeroEvaluation) {
  // A build around empty weights would score every position alike.
  std::set<int> scores;
  for (const Position& position : testing::RandomPositions(20, 30, 3))
    scores.insert(EvaluateLearned(position));
  EXPECT_GT(scores.size(), 10u);
}

// A change to the built-in file's bytes and the check's verdict on it.
struct FileCase {
  const char* name;
  std::size_t at;       // the byte changed (beyond the size: none)
  unsigned char value;  // its new value
  long sizeChange;      // bytes added (or dropped) at the end
  weights::FileCheck expected;
};

class WeightsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(WeightsFile, IsCheckedByMagicVersionAndSizes) {
  const FileCase& c = GetParam();
  std::vector<unsigned char> bytes(BuiltInWeights(), BuiltInWeights() + BuiltInWeightsSize());
  if (c.at < bytes.size()) bytes[c.at] = c.value;
  bytes.resize(static_cast<std::size_t>(static_cast<long>(bytes.size()) + c.sizeChange));
  EXPECT_EQ(weights::CheckFile(bytes.data(), bytes.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeightsFile,
    ::testing::Values(
        FileCase{"BuiltIn", SIZE_MAX, 0, 0, weights::FileCheck::Good},
        FileCase{"OtherMagic", 0, 'X', 0, weights::FileCheck::NotWeights},
        FileCase{"OtherVersion", 4, weights::kFormatVersion + 1, 0, weights::FileCheck::OtherVersion},
        FileCase{"OtherStageCount", 8, weights::kStageCount + 1, 0, weights::FileCheck::OtherSize},
        FileCase{"OtherEntryCount", 12, 0, 0, weights::FileCheck::OtherSize},
        FileCase{"OneWeightShort", SIZE_MAX, 0, -2, weights::FileCheck::OtherSize},
        FileCase{"OneWeightMore", SIZE_MAX, 0, 2, weights::FileCheck::OtherSize},
        FileCase{"HeaderOnlyPart", SIZE_MAX, 0, 10 - static_cast<long>(weights::kFileBytes),
                 weights::FileCheck::NotWeights}),
    [](const ::testing::TestParamInfo<FileCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tavolen::engine
