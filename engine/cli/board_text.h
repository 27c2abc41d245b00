// The names of colours and cells as tavolen-engine reads and writes them: "black"/"b", "white"/"w", and
// cells such as "d3" (column letter a-h from the left, row number 1-8 from the top).
#pragma once

#include <string>
#include <string_view>

#include "engine/bitboard.h"

namespace tavolen::engine::cli {

enum class Colour { Black, White };

// Result: 1 and *colour set when text names a colour (any case), else 0.
int ParseColour(std::string_view text, Colour* colour);

// Result: 1 and *cell set to the engine's cell index when text is a cell such as "d3" (any case), else 0.
int ParseCell(std::string_view text, int* cell);

// Result: the name of a cell index, such as "d3"; "pass" for -1.
std::string CellName(int cell);

// Result: the board drawn in text, row 1 at the top, X for Black and O for White, with the disc counts.
std::string DrawBoard(Bits black, Bits white);

}  // namespace tavolen::engine::cli
