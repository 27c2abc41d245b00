// The game's cell layout (cells[column * 8 + row], 0 empty, 1 Black, 2 White) turned into the engine's
// sets of discs and back.
#pragma once

#include "engine/player.h"
#include "engine/position.h"

namespace tavolen::engine {

// Result: the position of cells with mover (1 Black, 2 White) to move.
Position PositionFromCells(const Cells& cells, int mover);

// Result: the cells of a position whose mover plays the colour mover (1 Black, 2 White).
Cells CellsFromPosition(const Position& position, int mover);

// Result: the move for a cell index of the engine (row * 8 + column); a pass for -1.
Move MoveFromCell(int cell);

// Result: the engine's cell index of a move; -1 for a pass or a move off the board.
int CellFromMove(Move move);

}  // namespace tavolen::engine
