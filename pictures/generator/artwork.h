// The game's ten pictures, one painter each. Every painter returns the finished picture at the size at
// which the game draws it.
#pragma once

#include "canvas.h"
#include "disc.h"

namespace pictures {

// back.png, 840x640: the table and the wooden board with its green felt, grid and star points.
Canvas PaintBoard();

// tree.png, 202x640: the dark wooden side panel right of the board.
Canvas PaintSidePanel();

// wt.png and bk.png, 64x60: a disc as it lies on its cell.
Canvas PaintBoardDisc(const DiscLook& look);

// wt_s.png and bk_s.png, 36x36: the small disc beside a count.
Canvas PaintSmallDisc(const DiscLook& look);

// AI.png, 108x108: the emblem of the side panel, a brass medallion holding the four starting discs.
Canvas PaintEmblem();

// terget.png, 64x60: four glowing corner brackets that frame the cell of the last move.
Canvas PaintLastMoveMarker();

// shadow.png, 64x60: the soft dot on a cell where the side to move may play.
Canvas PaintMoveHint();

// title.png, 840x640: the title art behind the title screen and the menus.
Canvas PaintTitle();

}  // namespace pictures
