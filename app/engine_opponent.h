// The computer's side when it plays at one of the engine's levels. The engine searches on a thread of
// its own (engine/thinker.h); the match loop asks it for a move and takes the move once a frame, so the
// frames go on while it thinks. Nothing here exists with the random player.
#pragma once

#include "engine/thinker.h"
#include "rules/board.h"

namespace tavolen {

// Makes the level's player and its thread, for the match that follows. Does nothing when they exist.
void StartEngineOpponent(engine::Level level);

// Stops the search under way, ends the thread and frees the player. Result: the microseconds from the
// stop to the thread's end; 0 when there was none.
long long StopEngineOpponent();

// Result: 1 while the engine plays the computer's side, else 0.
int EngineOpponentActive();

// Result: 1 while the engine plays the computer's side, with its level in *level; else 0.
int EngineOpponentLevel(engine::Level* level);

// Stops the search under way, if any: its move is never played, and the position is asked again when
// the computer is to move.
void CancelEngine();

// Starts the search for colour on the board as it is now, unless the engine is already at work on (or
// has answered) exactly this position for this colour.
void AskEngine(CellState colour);

// Takes the engine's move when it is ready. Result: 1 when it answers the board as it is now with
// colour to move: *column and *row are then its move (-1 for a pass); 0 when it is not ready, or when
// it answered another position (that move is thrown away).
int TakeEngineMove(CellState colour, int* column, int* row);

// Tests: the engine opponents made from now on use chooser in the level's player's place; an empty
// chooser brings the player back.
void SetEngineStandIn(engine::Chooser chooser);

}  // namespace tavolen
