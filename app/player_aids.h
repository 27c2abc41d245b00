// The player's aids on the board screen of "HUMAN VS COM" and "HUMAN VS HUMAN": the help panel (F1), the
// computer's level (L, Shift+L), undo (BackSpace, Ctrl+Z) and redo (Ctrl+Y, Ctrl+Shift+Z), a new game
// (Ctrl+N), the game's record (S, Ctrl+S), the hint (H) and the analysis of every move (A). In "Net
// Battle" none of them acts and nothing is read. With none of their keys pressed the board screen is
// the same, frame by frame, as without them, and nothing of the engine is made for them.
#pragma once

#include <chrono>

#include "app/aids_view.h"
#include "app/move_history.h"

namespace tavolen {

// At the top of every frame, before anything is drawn: notes the move or pass of the frame before, acts
// on the key pressed and takes the analysis' news. Result: 1 when this frame's click must place no
// disc (it closes the help panel, or the button stays held after such a click), else 0.
int RunAidsAtFrameTop();

// After the counts: draws what the aids show over the board screen.
void DrawAidsOfFrame();

// When the match loop has ended: ends the analysis' worker, which stops its search without being
// waited for.
void EndAids();

// Back to the state of a new run (the analysis' worker ended, the level's notice and the moves
// forgotten).
void ResetAids();

// What the aids show and the moves they know, for tests.
const AidsView& AidsShown();
const MoveHistory& AidsMoves();
// Result: 1 once the analysis' worker has been made, else 0.
int AnalystMade();

// Tests: the wall clock that dates the records and times the notices; nullptr brings the system's back.
using WallClock = std::chrono::system_clock::time_point (*)();
void SetAidsClock(WallClock clock);

}  // namespace tavolen
