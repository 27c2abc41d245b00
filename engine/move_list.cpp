#include "engine/move_list.h"

namespace tavolen::engine {

namespace {

// X cells (diagonally inside a corner), each paired with its corner.
constexpr Bits kXCells = BitAt(1, 1) | BitAt(6, 1) | BitAt(1, 6) | BitAt(6, 6);

// Result: the corner next to an X cell.
Bits CornerOfXCell(int cell) {
  const int column = cell % 8 < 4 ? 0 : 7;
  const int row = cell / 8 < 4 ? 0 : 7;
  return BitAt(column, row);
}

}  // namespace

int MobilityKey(const ScoredMove& move) {
  const Position& child = move.child;
  const Bits cellBit = Bits{1} << move.cell;
  int key = -16 * Count(LegalMoves(child.mover, child.opponent));
  key -= 2 * Count(Neighbours(child.opponent, child.Empty()));
  if (cellBit & kCorners) key += 64;
  if ((cellBit & kXCells) && (CornerOfXCell(move.cell) & child.Empty())) key -= 48;
  return key;
}

void SortMoves(MoveList* list) {
  for (int i = 1; i < list->count; ++i) {
    const ScoredMove moving = list->move[i];
    int j = i;
    for (; j > 0 && list->move[j - 1].key < moving.key; --j) list->move[j] = list->move[j - 1];
    list->move[j] = moving;
  }
}

void PutFirst(MoveList* list, int cell) {
  for (int i = 0; i < list->count; ++i) {
    if (list->move[i].cell != cell) continue;
    const ScoredMove chosen = list->move[i];
    for (int j = i; j > 0; --j) list->move[j] = list->move[j - 1];
    list->move[0] = chosen;
    return;
  }
}

}  // namespace tavolen::engine
