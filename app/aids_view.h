// What the board screen shows of the player's aids (the help panel, the computer's level, a notice in
// the side panel, the hint and the analysis of every move): kept by the aids (app/player_aids), drawn by
// DrawAids after the discs and the counts. With no aid asked for, nothing of it is drawn.
#pragma once

#include "engine/move_values.h"

namespace tavolen {

struct AidsView {
  bool helpOpen = false;          // the help panel lies over the board
  const char* levelName = "";     // the computer's level now ("random", "easy" ... "expert")
  char notice[96] = {};           // a short line for the side panel ("" for none): the level, the file saved
  bool hintShown = false;         // the hint's marker and value are shown
  int hintColumn = 0;             // the hint's cell, as the board's column and row
  int hintRow = 0;
  int hintValue = 0;              // its final disc difference for the side to move
  bool hintExact = false;
  bool analysisShown = false;     // every legal move's value is shown on its cell
  engine::MoveValues values;      // the analysis' values so far (cells as the engine numbers them)
};

// Draws what view shows, over the board screen drawn so far; draws nothing for a view with nothing shown.
void DrawAids(const AidsView& view);

}  // namespace tavolen
