/*
 * Turns a line of text into two bitboards, or into a reason for refusing it, checking the length
 * and then the characters from left to right up to the first fault. Black and White are gathered
 * separately and become mover and opponent only once the side to move is read.
 */
#include "engine/cli/position_line.h"

namespace tavolen::engine::cli {

namespace {

PositionLine Bad(std::string error) {
  PositionLine line;
  line.kind = LineKind::Bad;
  line.error = std::move(error);
  return line;
}

// Result: 1 when the line holds nothing but spaces, tabs and a carriage return, else 0.
int Blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos ? 1 : 0;
}

}  // namespace

PositionLine ParsePositionLine(std::string_view line) {
  // Blank goes first because it also catches the empty line, where line[0] would be out of range.
  if (Blank(line) || line[0] == '%' || line[0] == '#') return PositionLine{};
  if (line.size() < 66) return Bad("too short: 64 cells, a space and the side to move are needed");
  Bits black = 0;
  Bits white = 0;
  for (int cell = 0; cell < 64; ++cell) {
    const char c = line[static_cast<std::size_t>(cell)];
    if (c == 'X') {
      black |= Bits{1} << cell;
    } else if (c == 'O') {
      white |= Bits{1} << cell;
    } else if (c != '-') {
      return Bad("cell " + std::to_string(cell + 1) + " is not X, O or -");
    }
  }
  if (line[64] != ' ') return Bad("no space after the 64 cells");
  if (line[65] != 'X' && line[65] != 'O') return Bad("the side to move is not X or O");
  PositionLine parsed;
  parsed.kind = LineKind::Position;
  parsed.position = line[65] == 'X' ? Position{black, white} : Position{white, black};
  return parsed;
}

}  // namespace tavolen::engine::cli
