// The patterns of the learned evaluation: groups of cells whose every combination of discs has a weight
// of its own. Each family (an edge with its two X cells, a corner's 3x3 and 2x5 blocks, a diagonal, a
// row some way in from the edge) is one base list of cells in a fixed order; its instances are that list
// moved by the board's eight symmetries, one per distinct set of cells, so that one table of weights
// serves them all. An instance's index reads its cells in order as the digits of a base-3 number:
// 0 empty, 1 the mover's disc, 2 the opponent's.
#pragma once

#include <array>

#include "engine/position.h"

namespace tavolen::engine::patterns {

inline constexpr int kMaxCells = 10;
inline constexpr int kFamilyCount = 11;
inline constexpr int kInstanceCount = 46;

struct Family {
  int cellCount;
  int cells[kMaxCells];  // the base instance, as cell numbers (row * 8 + column)
};

// The base instances, each written from the top left corner or the top edge.
inline constexpr Family kFamilies[kFamilyCount] = {
    {10, {0, 1, 2, 3, 4, 5, 6, 7, 9, 14}},    // the top edge with b2 and g2
    {9, {0, 1, 2, 8, 9, 10, 16, 17, 18}},     // the 3x3 corner block
    {10, {0, 1, 2, 3, 4, 8, 9, 10, 11, 12}},  // the 2x5 corner block
    {8, {8, 9, 10, 11, 12, 13, 14, 15}},      // the second row
    {8, {16, 17, 18, 19, 20, 21, 22, 23}},    // the third row
    {8, {24, 25, 26, 27, 28, 29, 30, 31}},    // the fourth row
    {8, {0, 9, 18, 27, 36, 45, 54, 63}},      // the long diagonal
    {7, {1, 10, 19, 28, 37, 46, 55}},         // the diagonals of 7 cells
    {6, {2, 11, 20, 29, 38, 47}},             // of 6
    {5, {3, 12, 21, 30, 39}},                 // of 5
    {4, {4, 13, 22, 31}},                     // of 4
};

// Result: the cell that symmetry (0 to 7) moves cell to: bit 0 mirrors the columns, bit 1 the rows, bit 2
// swaps columns and rows (after the mirrors).
constexpr int Symmetric(int cell, int symmetry) {
  int column = cell % 8;
  int row = cell / 8;
  if (symmetry & 1) column = 7 - column;
  if (symmetry & 2) row = 7 - row;
  if (symmetry & 4) {
    const int swapped = column;
    column = row;
    row = swapped;
  }
  return row * 8 + column;
}

// Result: the set of the cells of family moved by symmetry.
constexpr Bits CellsUnder(const Family& family, int symmetry) {
  Bits set = 0;
  for (int i = 0; i < family.cellCount; ++i) set |= Bits{1} << Symmetric(family.cells[i], symmetry);
  return set;
}

struct Instance {
  int family;
  int cellCount;
  int cells[kMaxCells];
};

// Result: every instance of every family, the families in order.
constexpr std::array<Instance, kInstanceCount> MakeInstances() {
  std::array<Instance, kInstanceCount> instances{};
  int count = 0;
  for (int f = 0; f < kFamilyCount; ++f) {
    const int first = count;
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
      bool seen = false;
      for (int i = first; i < count; ++i) {
        const Instance& other = instances[static_cast<std::size_t>(i)];
        Bits set = 0;
        for (int k = 0; k < other.cellCount; ++k) set |= Bits{1} << other.cells[static_cast<std::size_t>(k)];
        seen = seen || set == CellsUnder(kFamilies[f], symmetry);
      }
      if (seen) continue;
      Instance& instance = instances[static_cast<std::size_t>(count++)];
      instance.family = f;
      instance.cellCount = kFamilies[f].cellCount;
      for (int k = 0; k < instance.cellCount; ++k)
        instance.cells[k] = Symmetric(kFamilies[f].cells[k], symmetry);
    }
  }
  return instances;
}

inline constexpr std::array<Instance, kInstanceCount> kInstances = MakeInstances();

// Result: 3 to the power n.
constexpr int PowerOf3(int n) {
  int power = 1;
  for (int i = 0; i < n; ++i) power *= 3;
  return power;
}

// Result: where family's table starts among a stage's weights (the families' tables back to back).
constexpr int TableStart(int family) {
  int start = 0;
  for (int f = 0; f < family; ++f) start += PowerOf3(kFamilies[f].cellCount);
  return start;
}

inline constexpr int kPatternEntries = TableStart(kFamilyCount);

// Result: the index of an instance's cells in position.
inline int IndexOf(const Instance& instance, const Position& position) {
  int index = 0;
  for (int k = 0; k < instance.cellCount; ++k) {
    const int cell = instance.cells[k];
    index = index * 3 + static_cast<int>((position.mover >> cell & 1) + 2 * (position.opponent >> cell & 1));
  }
  return index;
}

}  // namespace tavolen::engine::patterns
