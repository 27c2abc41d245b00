// The training data of the evaluation: positions of our own self-play games, each with the final disc
// difference for its mover (exact near the end, the game's result further back), as a flat binary file
// of 17-byte records: the mover's discs and the opponent's (little-endian 64-bit words), then the score.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/position.h"

namespace tavolen::training {

struct LabelledPosition {
  engine::Position position;
  int score;  // final disc difference for the mover, -64 to 64
};

inline constexpr int kRecordBytes = 17;

// Self-play solves its games exactly from this many empty cells on: the scores of positions with this
// many or fewer are exact.
inline constexpr int kSolvedEmpties = 16;

// Appends the positions to the file at path. Result: 1 when written, else 0.
int WritePositions(const std::string& path, const std::vector<LabelledPosition>& positions);

// Reads every record of the file at path into *positions. Result: 1 when the file was read whole, else 0.
int ReadPositions(const std::string& path, std::vector<LabelledPosition>* positions);

}  // namespace tavolen::training
