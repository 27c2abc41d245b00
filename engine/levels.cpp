#include "engine/levels.h"

namespace tavolen::engine {

namespace {

using std::chrono::milliseconds;

constexpr LevelSettings kSettings[] = {
    // easy: two moves ahead, a random move one time in four, the last 6 cells exact.
    {2, 6, 6, 25, 300, milliseconds(1000), milliseconds(3000), milliseconds(1000), 1, Evaluation::HandSet,
     false},
    // medium: four moves ahead, the last 10 cells exact, 12 for win, loss or draw.
    {4, 10, 12, 0, 0, milliseconds(1000), milliseconds(3000), milliseconds(1000), 2, Evaluation::HandSet,
     false},
    // hard: seven moves ahead, the last 14 exact, 16 for win, loss or draw.
    {7, 14, 16, 0, 0, milliseconds(2000), milliseconds(4000), milliseconds(1000), 8, Evaluation::HandSet,
     false},
    // expert: as deep as about half a second allows, the last 22 exact, 24 for win, loss or draw when
    // that takes less than one and a half seconds (else the midgame search's move), and as long again for
    // the exact solve of a position found lost. On its two threads an exact solve of 22 empty cells takes
    // under a second on average, a win, loss or draw solve of 24 a third of one. It scores positions with
    // the learned evaluation, and its midgame search is selective.
    {60, 22, 24, 0, 0, milliseconds(500), milliseconds(4500), milliseconds(1500), 16, Evaluation::Learned,
     true},
};

}  // namespace

const LevelSettings& SettingsOf(Level level) {
  return kSettings[static_cast<int>(level)];
}

}  // namespace tavolen::engine
