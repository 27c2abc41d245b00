// Where the board screen draws things and how a mouse position maps to a cell.
#pragma once

namespace tavolen::screen {

inline constexpr int kCellPitch = 68;
inline constexpr int kHintRowPitch = 67;

// Result: the x at which a disc, the marker or a hint of this column is drawn.
constexpr int CellX(int column) { return 52 + kCellPitch * column; }
// Result: the y at which a disc or the marker of this row is drawn.
constexpr int DiscY(int row) { return 49 + kCellPitch * row; }
// Result: the y at which the hint of this row is drawn (row pitch 67).
constexpr int HintY(int row) { return 49 + kHintRowPitch * row; }

// Result: the column under mouse x (integer division; only meaningful inside the click bounds).
constexpr int ColumnAt(int mouseX) { return (mouseX - 50) / kCellPitch; }
// Result: the row under mouse y.
constexpr int RowAt(int mouseY) { return (mouseY - 45) / kCellPitch; }

// Result: 1 when a click at (x, y) lies on a cell: 50 < x < 595, 45 < y < 585 and the column at most 7.
constexpr int ClickOnBoard(int x, int y) {
  return 50 < x && x < 595 && 45 < y && y < 585 && ColumnAt(x) <= 7;
}

}  // namespace tavolen::screen
