// The legal moves that the match loop's hint scans found since the last move; the computer picks from it.
#pragma once

#include <array>
#include <cstdint>

namespace tavolen {

struct CandidateList {
  static constexpr int kCapacity = 64;
  std::array<std::int32_t, kCapacity> column{};
  std::array<std::int32_t, kCapacity> row{};
  std::int32_t count = 0;
};

extern CandidateList candidates;

// Appends (column, row); an append to a full list is dropped. The computer chooses only from a list that
// the move before emptied and this frame's scan refilled (at the very start of the first game, two scans of
// Black's four opening moves), which never reaches 64 entries, so every legal move keeps the same chance.
// Against an engine level the scans of the frames in which it thinks fill the list up; every entry is
// still a legal move of the position, against which the engine's move is checked.
void AppendCandidate(int column, int row);

// Sets both arrays and the count to 0.
void ClearCandidates();

}  // namespace tavolen
