#include "engine/stability.h"

namespace tavolen::engine {

namespace {

// Result: the cells of the line through (column, row) that goes in steps of (dc, dr), both ways.
constexpr Bits LineThrough(int column, int row, int dc, int dr) {
  Bits line = 0;
  for (int sign = -1; sign <= 1; sign += 2) {
    for (int c = column, r = row; c >= 0 && c < 8 && r >= 0 && r < 8; c += sign * dc, r += sign * dr) {
      line |= BitAt(c, r);
    }
  }
  return line;
}

// The 15 diagonals of each direction, each given by the cells on it.
struct Diagonals {
  Bits downRight[15];
  Bits downLeft[15];
};

constexpr Diagonals MakeDiagonals() {
  Diagonals d{};
  for (int i = 0; i < 15; ++i) {
    // Down-right diagonal i holds column - row = i - 7; down-left diagonal i holds column + row = i.
    d.downRight[i] = i <= 7 ? LineThrough(0, 7 - i, 1, 1) : LineThrough(i - 7, 0, 1, 1);
    d.downLeft[i] = i <= 7 ? LineThrough(i, 0, -1, 1) : LineThrough(7, i - 7, -1, 1);
  }
  return d;
}

constexpr Diagonals kDiagonals = MakeDiagonals();

}  // namespace

FullLines FindFullLines(Bits filled) {
  FullLines full{};
  for (int row = 0; row < 8; ++row) {
    const Bits line = kRow1 << (8 * row);
    if ((filled & line) == line) full.line[0] |= line;
  }
  for (int column = 0; column < 8; ++column) {
    const Bits line = kColumnA << column;
    if ((filled & line) == line) full.line[1] |= line;
  }
  for (int i = 0; i < 15; ++i) {
    if ((filled & kDiagonals.downRight[i]) == kDiagonals.downRight[i])
      full.line[2] |= kDiagonals.downRight[i];
    if ((filled & kDiagonals.downLeft[i]) == kDiagonals.downLeft[i]) full.line[3] |= kDiagonals.downLeft[i];
  }
  return full;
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
