// The program-wide state of one run: the mode flags the menus set, the match loop's state, the pictures.
#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "rules/board.h"

namespace tavolen {

// Set by the menus before the match loop starts and kept for the whole run.
struct ModeFlags {
  std::int32_t ComEnabled = 0;  // 1: the computer plays ComColor
  CellState ComColor = Black;
  std::int32_t NetRole = 0;  // 0 none, 1 server, 2 client: the colour of the remote player
};

struct CellPosition {
  std::int32_t column = 0;
  std::int32_t row = 0;
};

// The match loop's state across frames.
struct MatchState {
  std::uint8_t KeepRunning = 1;
  std::int32_t TurnCounter = 2;  // colour to move: TurnCounter % 2 + 1
  std::int32_t InputOpen = 1;    // a click may place a disc
  std::int32_t ComMayMove = 0;   // the computer may move in this frame
  std::int32_t MouseX = 0;
  std::int32_t MouseY = 0;
  std::int32_t MovesFound = 0;     // legal moves of the side to move found by this frame's hint scan
  std::int32_t OpponentMoves = 0;  // legal moves of the other side, counted when MovesFound is 0
  std::int32_t WhiteCount = 0;
  std::int32_t BlackCount = 0;
  CellPosition LastMove;  // (0, 0) before the first move of a game: no marker then
};

// The ten picture handles; -1 for a picture that failed to load (it then draws nothing).
struct ImageSet {
  int back = -1;        // background and board
  int tree = -1;        // side panel
  int whiteSmall = -1;  // beside the White count
  int blackSmall = -1;  // beside the Black count
  int emblem = -1;      // side-panel picture
  int target = -1;      // last-move marker
  int white = -1;       // White disc
  int black = -1;       // Black disc
  int shadow = -1;      // legal-move hint
  int title = -1;       // behind the title screen and the menus
};

extern ModeFlags modes;
extern MatchState match;
extern ImageSet images;
extern platform::Colour whiteText;

// Puts every program-wide value back to its start value (the board, the candidates and the flags
// included), as at the start of a run.
void ResetGameState();

}  // namespace tavolen
