// Every pattern instance's index read with the processor's parallel bit extract (BMI2's pext): one
// extraction gathers an instance's discs of one side into the low bits, in the order of their cells on
// the board, and a table of the instance gives those bits' part of the base-3 index, the digits in the
// instance's own order. The index is the mover's part plus twice the opponent's, exactly as IndexOf and
// ReadIndices read it. Only for a processor with a fast pext (HasFastEvaluation, learned_evaluation.h).
#pragma once

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "engine/patterns.h"

namespace tavolen::engine::patterns {

struct ExtractTable {
  Bits mask;                           // the instance's cells
  std::uint16_t part[1 << kMaxCells];  // the index's part for each set of extracted bits
};

// Result: instance's table: bit j of an extracted value stands for the j-th lowest of its cells.
constexpr ExtractTable MakeExtractTable(const Instance& instance) {
  ExtractTable table{};
  int digitValue[kMaxCells] = {};  // by rank of the cell among the instance's cells, lowest first
  for (int k = 0; k < instance.cellCount; ++k) {
    table.mask |= Bits{1} << instance.cells[k];
  }
  for (int k = 0; k < instance.cellCount; ++k) {
    int rank = 0;
    for (int other = 0; other < instance.cellCount; ++other)
      rank += instance.cells[other] < instance.cells[k];
    digitValue[rank] = PowerOf3(instance.cellCount - 1 - k);
  }
  for (int bits = 0; bits < (1 << instance.cellCount); ++bits) {
    int part = 0;
    for (int rank = 0; rank < instance.cellCount; ++rank) part += (bits >> rank & 1) * digitValue[rank];
    table.part[bits] = static_cast<std::uint16_t>(part);
  }
  return table;
}

constexpr std::array<ExtractTable, kInstanceCount> MakeExtractTables() {
  std::array<ExtractTable, kInstanceCount> tables{};
  for (int i = 0; i < kInstanceCount; ++i)
    tables[static_cast<std::size_t>(i)] = MakeExtractTable(kInstances[static_cast<std::size_t>(i)]);
  return tables;
}

inline constexpr std::array<ExtractTable, kInstanceCount> kExtractTables = MakeExtractTables();

// Writes the index of every instance in position (kInstances' order) into indices.
__attribute__((target("bmi2"))) inline void ExtractIndices(const Position& position,
                                                           int (&indices)[kInstanceCount]) {
#pragma GCC unroll 64
  for (int i = 0; i < kInstanceCount; ++i) {
    const ExtractTable& table = kExtractTables[static_cast<std::size_t>(i)];
    indices[i] = table.part[_pext_u64(position.mover, table.mask)] +
                 2 * table.part[_pext_u64(position.opponent, table.mask)];
  }
}

}  // namespace tavolen::engine::patterns
