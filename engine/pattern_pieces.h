// Every pattern instance's index read at once, without visiting its cells one by one. Each instance is cut
// into pieces, sets of its cells that lie in different columns of the board, or of the board with rows
// and columns swapped when that needs fewer pieces (the instances along the left and right edges). One
// multiplication gathers a piece's discs into a byte, bit c for the cell in column c, and a table of 256
// entries per piece gives that byte's part of the base-3 index: the sum of the cells' digit values. The
// index is the mover's part plus twice the opponent's, exactly as IndexOf reads it cell by cell.
#pragma once

#include <array>
#include <cstdint>

#include "engine/patterns.h"

namespace tavolen::engine::patterns {

// Result: set with rows and columns swapped (the cell at row r, column c moves to row c, column r).
constexpr Bits Transposed(Bits set) {
  Bits t = 0x0f0f0f0f00000000ULL & (set ^ (set << 28));
  set ^= t ^ (t >> 28);
  t = 0x3333000033330000ULL & (set ^ (set << 14));
  set ^= t ^ (t >> 14);
  t = 0x5500550055005500ULL & (set ^ (set << 7));
  set ^= t ^ (t >> 7);
  return set;
}

// Result: the cells of set within mask, which has at most one cell in each column, as a byte whose bit c
// is the cell of column c (the rows' bytes are added up by the multiplication; they never overlap).
constexpr int Gathered(Bits set, Bits mask) {
  return static_cast<int>(((set & mask) * 0x0101010101010101ULL) >> 56);
}

struct Piece {
  int instance;             // the instance (kInstances' order) whose index the piece adds to
  bool swapped;             // read from the board with rows and columns swapped
  Bits mask;                // its cells, in that board
  std::uint16_t part[256];  // the index's part for each byte that Gathered reads
};

// Result: the largest number of instance's cells in one column (swapped: in one row).
constexpr int MostInOneLine(const Instance& instance, bool swapped) {
  int counts[8] = {};
  int most = 0;
  for (int k = 0; k < instance.cellCount; ++k) {
    const int line = swapped ? instance.cells[k] / 8 : instance.cells[k] % 8;
    most = ++counts[line] > most ? counts[line] : most;
  }
  return most;
}

// Result: the number of pieces of all instances.
constexpr int CountPieces() {
  int count = 0;
  for (const Instance& instance : kInstances) {
    const int normal = MostInOneLine(instance, false);
    const int swapped = MostInOneLine(instance, true);
    count += swapped < normal ? swapped : normal;
  }
  return count;
}

inline constexpr int kPieceCount = CountPieces();

// Adds instance's pieces to pieces from *count on (advancing it): each cell goes into the first of them
// that has no cell in its column yet, with the digit value of its place in the index.
constexpr void AddPieces(int which, const Instance& instance, Piece* pieces, int* count) {
  const bool swapped = MostInOneLine(instance, true) < MostInOneLine(instance, false);
  const int first = *count;
  int digitValue[kMaxCells][8] = {};  // per piece, per column
  for (int k = 0; k < instance.cellCount; ++k) {
    const int cell = instance.cells[k];
    const int column = swapped ? cell / 8 : cell % 8;
    const int at = swapped ? (cell % 8) * 8 + cell / 8 : cell;
    int piece = first;
    while (piece < *count && digitValue[piece - first][column] != 0) ++piece;
    if (piece == *count) pieces[(*count)++] = Piece{which, swapped, 0, {}};
    pieces[piece].mask |= Bits{1} << at;
    digitValue[piece - first][column] = PowerOf3(instance.cellCount - 1 - k);
  }
  for (int piece = first; piece < *count; ++piece) {
    for (int byte = 0; byte < 256; ++byte) {
      int part = 0;
      for (int column = 0; column < 8; ++column)
        part += (byte >> column & 1) * digitValue[piece - first][column];
      pieces[piece].part[byte] = static_cast<std::uint16_t>(part);
    }
  }
}

// Result: the pieces of every instance, instance by instance.
constexpr std::array<Piece, kPieceCount> MakePieces() {
  std::array<Piece, kPieceCount> pieces{};
  int count = 0;
  for (int i = 0; i < kInstanceCount; ++i)
    AddPieces(i, kInstances[static_cast<std::size_t>(i)], pieces.data(), &count);
  return pieces;
}

inline constexpr std::array<Piece, kPieceCount> kPieces = MakePieces();

// Writes the index of every instance in position (kInstances' order) into indices.
inline void ReadIndices(const Position& position, int (&indices)[kInstanceCount]) {
  const Bits boards[2][2] = {{position.mover, position.opponent},
                             {Transposed(position.mover), Transposed(position.opponent)}};
  for (int& index : indices) index = 0;
#pragma GCC unroll 128
  for (const Piece& piece : kPieces) {
    const Bits* board = boards[piece.swapped];
    indices[piece.instance] +=
        piece.part[Gathered(board[0], piece.mask)] + 2 * piece.part[Gathered(board[1], piece.mask)];
  }
}

}  // namespace tavolen::engine::patterns
