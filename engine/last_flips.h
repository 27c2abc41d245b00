// The discs turned over by the last move of a game, when every cell but one is filled: along each line
// through that cell, the discs not of the mover up to the mover's nearest disc. Each of the four lines is
// read as an 8-bit pattern of the mover's discs and looked up in a table made at compile time, so the
// solver's last move costs a few multiplications and loads instead of the eight rays of Flips.
#pragma once

#include <cstdint>

#include "engine/bitboard.h"

namespace tavolen::engine {

namespace last_flips {

// [index][pattern]: the cells of a line of 8 turned by a disc on cell `index` when the mover holds the
// cells of `pattern` and the opponent every other one (cells beyond a short line's end are never the
// mover's, so a run reaching them turns nothing).
struct LineTable {
  std::uint8_t count[8][256];
};

constexpr int RunTurned(int index, int pattern, int step) {
  int run = 0;
  for (int i = index + step; i >= 0 && i < 8; i += step, ++run) {
    if (pattern >> i & 1) return run;
  }
  return 0;
}

constexpr LineTable MakeLineTable() {
  LineTable table{};
  for (int index = 0; index < 8; ++index) {
    for (int pattern = 0; pattern < 256; ++pattern) {
      table.count[index][pattern] =
          static_cast<std::uint8_t>(RunTurned(index, pattern, 1) + RunTurned(index, pattern, -1));
    }
  }
  return table;
}

inline constexpr LineTable kLineTable = MakeLineTable();

// The two diagonals through each cell: [cell][0] down-right, [cell][1] down-left.
struct DiagonalMasks {
  Bits mask[64][2];
};

constexpr DiagonalMasks MakeDiagonalMasks() {
  DiagonalMasks masks{};
  for (int cell = 0; cell < 64; ++cell) {
    for (int other = 0; other < 64; ++other) {
      const int dc = other % 8 - cell % 8;
      const int dr = other / 8 - cell / 8;
      if (dc == dr) masks.mask[cell][0] |= Bits{1} << other;
      if (dc == -dr) masks.mask[cell][1] |= Bits{1} << other;
    }
  }
  return masks;
}

inline constexpr DiagonalMasks kDiagonalMasks = MakeDiagonalMasks();

// Result: the cells of own in column `column`, as a pattern whose bit r is row r.
constexpr int ColumnPattern(Bits own, int column) {
  return static_cast<int>((((own >> column) & kColumnA) * 0x0102040810204080ULL) >> 56);
}

// Result: the cells of own on a diagonal (given by its mask), as a pattern whose bit c is column c.
constexpr int DiagonalPattern(Bits own, Bits diagonal) {
  return static_cast<int>(((own & diagonal) * kColumnA) >> 56);
}

}  // namespace last_flips

// Result: the number of discs own turns over by placing a disc on cell, when every other cell is filled
// (0 when the move is not legal).
constexpr int CountLastFlips(Bits own, int cell) {
  using namespace last_flips;
  const int column = cell % 8;
  const int row = cell / 8;
  return kLineTable.count[column][static_cast<int>((own >> (8 * row)) & 0xff)] +
         kLineTable.count[row][ColumnPattern(own, column)] +
         kLineTable.count[column][DiagonalPattern(own, kDiagonalMasks.mask[cell][0])] +
         kLineTable.count[column][DiagonalPattern(own, kDiagonalMasks.mask[cell][1])];
}

}  // namespace tavolen::engine
