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
    // expert: as deep as about half a second allows, the last 20 exact, 22 for win, loss or draw when
    // that takes less than one and a half seconds (else the midgame search's move), and as long again for
    // the exact solve of a position found lost. Its two threads finish most of these solves in time. It
    // scores positions with the learned evaluation, and its midgame search is selective.
    {60, 20, 22, 0, 0, milliseconds(500), milliseconds(4500), milliseconds(1500), 16, Evaluation::Learned,
     true},
};

}  // namespace

const LevelSettings& SettingsOf(Level level) {
  return kSettings[static_cast<int>(level)];
}

}  // namespace tavolen::engine
