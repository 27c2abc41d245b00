/*
 * Reorders a move list in place by shifting entries instead of swapping them, so the moves passed
 * over keep their relative order.
 */
#include "engine/move_list.h"

namespace tavolen::engine {

void SortMoves(MoveList* list) {
  for (int i = 1; i < list->count; ++i) {
    const ScoredMove moving = list->move[i];
    int j = i;
    // The strict comparison stops at an equal key, which keeps the sort stable.
    for (; j > 0 && list->move[j - 1].key < moving.key; --j) list->move[j] = list->move[j - 1];
    list->move[j] = moving;
  }
}

void BringBestForward(MoveList* list, int first) {
  int best = first;
  for (int i = first + 1; i < list->count; ++i) {
    if (list->move[i].key > list->move[best].key) best = i;
  }
  if (best == first) return;
  const ScoredMove chosen = list->move[best];
  for (int j = best; j > first; --j) list->move[j] = list->move[j - 1];
  list->move[first] = chosen;
}

void PutFirst(MoveList* list, int cell) {
  for (int i = 0; i < list->count; ++i) {
    // A cell that is not in the list leaves the order unchanged.
    if (list->move[i].cell != cell) continue;
    const ScoredMove chosen = list->move[i];
    for (int j = i; j > 0; --j) list->move[j] = list->move[j - 1];
    list->move[0] = chosen;
    return;
  }
}

}  // namespace tavolen::engine
