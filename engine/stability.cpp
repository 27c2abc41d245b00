#include "engine/stability.h"

namespace tavolen::engine {

namespace {

// Result: the cells of columns first to last.
constexpr Bits ColumnsBetween(int first, int last) {
  Bits columns = 0;
  for (int column = first; column <= last; ++column) columns |= kColumnA << column;
  return columns;
}

// Result: set spread along diagonals up to seven steps both ways, a step being kStep bits (9: one row
// and one column up, 7: one row up and one column down): three doublings, each masked where a shift
// would leave the board across its side.
template <int kStep>
constexpr Bits SpreadAlongDiagonals(Bits set) {
  constexpr int kColumnStep = kStep == 9 ? 1 : -1;
  Bits spread = set;
  for (int steps = 1; steps <= 4; steps *= 2) {
    const int columns = kColumnStep * steps;
    const Bits up = columns > 0 ? ColumnsBetween(columns, 7) : ColumnsBetween(0, 7 + columns);
    const Bits down = columns > 0 ? ColumnsBetween(0, 7 - columns) : ColumnsBetween(-columns, 7);
    spread |= ((spread << (kStep * steps)) & up) | ((spread >> (kStep * steps)) & down);
  }
  return spread;
}

// Result: the cells of the completely filled rows: each row's bits folded onto its first, spread back.
constexpr Bits FullRows(Bits filled) {
  Bits folded = filled & filled >> 4;
  folded &= folded >> 2;
  folded &= folded >> 1;
  return (folded & kColumnA) * 0xff;
}

// Result: the cells of the completely filled columns: the rows folded onto the first, spread back.
constexpr Bits FullColumns(Bits filled) {
  Bits folded = filled & filled >> 32;
  folded &= folded >> 16;
  folded &= folded >> 8;
  return (folded & kRow1) * kColumnA;
}

}  // namespace

FullLines FindFullLines(Bits filled) {
  // A diagonal is full when no empty cell spreads onto it.
  return FullLines{{FullRows(filled), FullColumns(filled), ~SpreadAlongDiagonals<9>(~filled),
                    ~SpreadAlongDiagonals<7>(~filled)}};
}

Bits StableDiscs(Bits own, const FullLines& full) {
  Bits stable = 0;
  for (;;) {
    const Bits across = full.line[0] | Shift<1>(stable) | Shift<-1>(stable) | kColumnA | kColumnH;
    const Bits down = full.line[1] | Shift<8>(stable) | Shift<-8>(stable) | kRow1 | kRow8;
    const Bits edges = kColumnA | kColumnH | kRow1 | kRow8;
    const Bits downRight = full.line[2] | Shift<9>(stable) | Shift<-9>(stable) | edges;
    const Bits downLeft = full.line[3] | Shift<7>(stable) | Shift<-7>(stable) | edges;
    const Bits next = own & across & down & downRight & downLeft;
    if (next == stable) return stable;
    stable = next;
  }
}

}  // namespace tavolen::engine
