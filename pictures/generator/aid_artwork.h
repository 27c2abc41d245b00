// The pictures of the player's aids, kept in pictures/aids/ apart from the board screen's own: the game
// loads them only when an aid is first shown. Every painter returns the picture at the size at which the
// game draws it.
#pragma once

#include "canvas.h"

namespace pictures {

// aids/help.png, 512x368: the dark translucent panel behind the list of keys, with a brass border and
// a brass rule under its heading.
Canvas PaintHelpPanel();

// aids/hint.png, 64x60: a glowing blue ring round the centre of the hint's cell, drawn where a disc is.
Canvas PaintHintMarker();

// aids/value.png, 44x22: the dark plate behind a move's value on its cell.
Canvas PaintValuePlate();

// aids/best.png, 44x22: the plate of the best move's value, rimmed in brass.
Canvas PaintBestPlate();

// aids/exact.png, 7x7: the small gold dot beside a value that the exact solver has proved.
Canvas PaintExactDot();

}  // namespace pictures
