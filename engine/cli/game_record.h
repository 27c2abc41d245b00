// A game's record as the game saves it and tavolen-engine --analyse reads it: lines starting with '#'
// are comments, blank lines are skipped, and one line holds the moves, each a cell a1..h8 (either case),
// run together from the start position with Black to move first; passes are left out, as the rules
// make them.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "engine/position.h"

namespace tavolen::engine::cli {

// Longest line of a record read: a whole game is 120 characters, comments are short.
inline constexpr std::size_t kRecordLineCap = 1024;

// One move of a record with the position it was played in.
struct RecordedMove {
  Position before;  // the discs of the side to move and of its opponent
  int colour = 1;   // the side to move: 1 Black, 2 White
  int cell = -1;    // the engine's cell index, row * 8 + column
};

struct GameRecord {
  int count = 0;  // moves read
  RecordedMove move[60];
  Position end;       // the position after the last move, its mover to move
  int endColour = 1;  // the side to move there (1 Black, 2 White)
  bool over = false;  // neither side can move there
};

struct RecordReading {
  GameRecord record;
  std::string error;  // empty when the record was read; else what was wrong and where
};

// Result: the moves of the move line replayed from the start position, or the first fault: a bad
// character, half a move, a move that is not legal or that comes after the end of the game (each named
// with its move number).
RecordReading ReadMoveLine(std::string_view line);

// Result: the record read from in, or the first fault: a line too long, nothing in the file, a second
// move line, or a fault of the move line (see ReadMoveLine), named with its line number. A record of
// comments alone (the game saves one before the first move) holds no moves.
RecordReading ReadGameRecord(std::istream& in);

// Result: "Black" or "White" for colour 1 or 2.
const char* ColourName(int colour);

}  // namespace tavolen::engine::cli
