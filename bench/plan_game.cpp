// Prints one whole game of legal moves for the end-to-end driver to click, one line per turn:
// "move COLUMN ROW", or "pass" where the side to move has no legal move and must answer the pass box.
// The game ends where the match loop ends it: a full board, a colour without discs, or no side able to move.
//   plan_game [SEED]
#include <cstdio>
#include <cstdlib>

#include "bench/positions.h"
#include "rules/board.h"

namespace tavolen::bench {
namespace {

// Result: 1 when the match loop would show the play-again box in this position.
int GameOver(int turn) {
  CellList legal{};
  const int white = CountDiscs(White);
  const int black = CountDiscs(Black);
  return white + black == kCellCount || white == 0 || black == 0 ||
         (ListLegalCells(turn, legal) == 0 && ListLegalCells(turn + 1, legal) == 0);
}

void PrintGame(std::uint32_t seed) {
  ResetBoard();
  Random random(seed);
  CellList legal{};
  for (int turn = 2; GameOver(turn) == 0; ++turn) {
    const int count = ListLegalCells(turn, legal);
    if (count == 0) {
      std::printf("pass\n");
      continue;
    }
    const Cell cell = legal[static_cast<unsigned>(random.Below(count))];
    PlayMove(cell, turn);
    std::printf("move %d %d\n", cell.column, cell.row);
  }
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  const unsigned long seed = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1;
  tavolen::bench::PrintGame(static_cast<std::uint32_t>(seed));
  return 0;
}
