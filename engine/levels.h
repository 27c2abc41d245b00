// What sets the levels apart: how deep the search looks, how many empty cells before the end it solves
// exactly (or for win, loss or draw), how often easy plays a deliberate mistake, and the time limits.
#pragma once

#include <chrono>
#include <cstddef>

#include "engine/player.h"

namespace tavolen::engine {

struct LevelSettings {
  int depth;               // deepest midgame search, in moves
  int exactEmpties;        // solved exactly from this many empty cells on
  int winLossDrawEmpties;  // solved for win, loss or draw from this many empty cells on
  int mistakePercent;      // chance of a random legal move in place of the search's (easy)
  int noise;               // random spread added to each root move's score (easy), hundredths of a disc
  std::chrono::milliseconds target;  // no deeper iteration starts once this much time has gone
  std::chrono::milliseconds limit;   // the search ends here whatever it has found (the safety budget)
  std::chrono::milliseconds winLossDrawBudget;  // a win, loss or draw solve that takes longer is given up
  std::size_t tableMegabytes;                   // each of the two transposition tables
  Evaluation evaluation;                        // how the search scores the positions where it stops
  bool selective;                               // the midgame search cuts what a shallow search rules out
};

// Result: the settings of a level.
const LevelSettings& SettingsOf(Level level);

}  // namespace tavolen::engine
