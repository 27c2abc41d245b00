/*
 * Converts between the engine's cell numbers and disc sets and the words and drawings a person
 * types or reads. Parsing ignores letter case and leaves the output argument untouched when it
 * returns 0.
 */
#include "engine/cli/board_text.h"

namespace tavolen::engine::cli {

namespace {

// Result: text in lower case (ASCII letters only).
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

int ParseColour(std::string_view text, Colour* colour) {
  const std::string name = Lower(text);
  if (name == "b" || name == "black") {
    *colour = Colour::Black;
    return 1;
  }
  if (name == "w" || name == "white") {
    *colour = Colour::White;
    return 1;
  }
  return 0;
}

int ParseCell(std::string_view text, int* cell) {
  const std::string name = Lower(text);
  // The length is tested first, so both characters exist when they are read. For "d3" the row is 2
  // and the column 3, giving cell 2 * 8 + 3 = 19.
  if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8') return 0;
  *cell = (name[1] - '1') * 8 + (name[0] - 'a');
  return 1;
}

std::string CellName(int cell) {
  // Every index off the board reads as a pass, not only -1.
  if (cell < 0 || cell > 63) return "pass";
  return std::string{static_cast<char>('a' + cell % 8), static_cast<char>('1' + cell / 8)};
}

std::string DrawBoard(Bits black, Bits white) {
  std::string text = "  a b c d e f g h\n";
  for (int row = 0; row < 8; ++row) {
    text += static_cast<char>('1' + row);
    for (int column = 0; column < 8; ++column) {
      const Bits bit = BitAt(column, row);
      text += (black & bit) ? " X" : (white & bit) ? " O" : " .";
    }
    text += '\n';
  }
  text += "Black (X): " + std::to_string(Count(black)) + "  White (O): " + std::to_string(Count(white));
  return text;
}

}  // namespace tavolen::engine::cli
