// The learned evaluation's weights file: a 16-byte header (the magic "TVEW", then the format version,
// the number of stages and the weights per stage, each a little-endian 32-bit word), then every stage's
// weights in order, each a little-endian 16-bit signed number in hundredths of a disc. A stage's weights
// are the pattern tables (patterns.h) followed by the tables of the mobility, potential mobility and
// parity features. The build checks the checked-in file against the constants here
// (cmake/CheckWeights.cmake reads them from this header) and fails on any other file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/patterns.h"

namespace tavolen::engine::weights {

inline constexpr std::uint32_t kFormatVersion = 2;
inline constexpr std::uint32_t kStageCount = 31;
inline constexpr std::uint32_t kEntriesPerStage = 167475;
inline constexpr std::size_t kHeaderBytes = 16;
inline constexpr std::size_t kFileBytes = kHeaderBytes + 2 * std::size_t{kStageCount} * kEntriesPerStage;
inline constexpr unsigned char kMagic[4] = {'T', 'V', 'E', 'W'};

// Discs on the board decide the stage: kDiscsPerStage of them a stage (4-5 discs, 6-7, ..., 62-63), the
// last stage the full board.
inline constexpr int kDiscsPerStage = 2;

// Result: the stage of a position with this many discs (4 to 64).
constexpr int StageOf(int discs) {
  const int stage = (discs - 4) / kDiscsPerStage;
  return stage < static_cast<int>(kStageCount) ? stage : static_cast<int>(kStageCount) - 1;
}

// The features after the pattern tables, by where their tables start within a stage.
inline constexpr int kMobilityEntries = 40;  // legal moves, 0 to 39 (more are counted as 39)
inline constexpr int kFrontierEntries = 64;  // empty cells next to a side's discs, 0 to 63
inline constexpr int kOwnMobility = patterns::kPatternEntries;
inline constexpr int kOtherMobility = kOwnMobility + kMobilityEntries;
inline constexpr int kOwnFrontier = kOtherMobility + kMobilityEntries;
inline constexpr int kOtherFrontier = kOwnFrontier + kFrontierEntries;
inline constexpr int kParity = kOtherFrontier + kFrontierEntries;  // [0] even empty cells, [1] odd
static_assert(kParity + 2 == kEntriesPerStage, "the weights per stage no longer match the features");

enum class FileCheck { Good, NotWeights, OtherVersion, OtherSize };

// Result: whether the bytes are a weights file of this format: its magic, version and sizes.
constexpr FileCheck CheckFile(const unsigned char* data, std::size_t size) {
  if (size < kHeaderBytes) return FileCheck::NotWeights;
  for (int i = 0; i < 4; ++i) {
    if (data[i] != kMagic[i]) return FileCheck::NotWeights;
  }
  const auto word = [data](int at) {
    return std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8 | std::uint32_t{data[at + 2]} << 16 |
           std::uint32_t{data[at + 3]} << 24;
  };
  if (word(4) != kFormatVersion) return FileCheck::OtherVersion;
  if (word(8) != kStageCount || word(12) != kEntriesPerStage || size != kFileBytes)
    return FileCheck::OtherSize;
  return FileCheck::Good;
}

}  // namespace tavolen::engine::weights
