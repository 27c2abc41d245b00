#include "engine/cli/game_record.h"

#include "engine/cli/line_reader.h"

namespace tavolen::engine::cli {

namespace {

// Result: line without the spaces, tabs and carriage return at either end.
std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Result: the column (0-7) of a letter a..h in either case, else -1.
int ColumnOf(char c) {
  if (c >= 'a' && c <= 'h') return c - 'a';
  if (c >= 'A' && c <= 'H') return c - 'A';
  return -1;
}

// Result: text shown in an error, with a byte that is not printable ASCII as '?'.
std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

RecordReading Fault(int number, const std::string& what) {
  RecordReading reading;
  reading.error = "move " + std::to_string(number) + ": " + what;
  return reading;
}

// Makes the side to move pass when it has no move but its opponent has. Result: 1 when either can move.
int PassIfNeeded(Position* position, int* colour) {
  if (LegalMoves(position->mover, position->opponent) != 0) return 1;
  if (LegalMoves(position->opponent, position->mover) == 0) return 0;
  *position = position->Passed();
  *colour = 3 - *colour;
  return 1;
}

// Result: before, the text quoted and shown, then after. Built by appending: the optimised build warns
// falsely on a chain of + that starts with a literal.
std::string Quoted(const char* before, std::string_view text, const char* after) {
  std::string quoted = before;
  quoted += '\'';
  quoted += Shown(text);
  quoted += '\'';
  quoted += after;
  return quoted;
}

}  // namespace

const char* ColourName(int colour) {
  return colour == 1 ? "Black" : "White";
}

RecordReading ReadMoveLine(std::string_view line) {
  RecordReading reading;
  GameRecord& record = reading.record;
  Position position = kStartPosition;
  int colour = 1;
  for (std::size_t at = 0; at < line.size(); at += 2) {
    const int number = static_cast<int>(at / 2) + 1;
    if (at + 1 == line.size()) return Fault(number, Quoted("half a move, ", line.substr(at), ""));
    const std::string_view name = line.substr(at, 2);
    const int column = ColumnOf(name[0]);
    if (column < 0 || name[1] < '1' || name[1] > '8')
      return Fault(number, Quoted("", name, " is not a cell a1..h8"));
    const int cell = (name[1] - '1') * 8 + column;
    if (!PassIfNeeded(&position, &colour))
      return Fault(number, Shown(name) + " comes after the end of the game");
    if ((LegalMoves(position.mover, position.opponent) >> cell & 1) == 0)
      return Fault(number, Shown(name) + " is not a legal move for " + ColourName(colour));
    record.move[record.count++] = RecordedMove{position, colour, cell};
    position = position.Played(cell, Flips(position.mover, position.opponent, cell));
    colour = 3 - colour;
  }
  record.over = !PassIfNeeded(&position, &colour);
  record.end = position;
  record.endColour = colour;
  return reading;
}

RecordReading ReadGameRecord(std::istream& in) {
  std::string line;
  bool cut = false;
  int number = 0;
  int moveLine = 0;
  int comments = 0;
  RecordReading reading;
  while (ReadLine(in, kRecordLineCap, &line, &cut)) {
    ++number;
    const std::string at = "line " + std::to_string(number) + ": ";
    if (cut) return RecordReading{{}, at + "longer than " + std::to_string(kRecordLineCap) + " characters"};
    std::string_view text = Trimmed(line);
    // A file saved by some Windows editors starts with the UTF-8 byte order mark.
    if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text = Trimmed(text.substr(3));
    if (!text.empty() && text[0] == '#') ++comments;
    if (text.empty() || text[0] == '#') continue;
    if (moveLine != 0)
      return RecordReading{
          {}, at + "a second move line (the moves are on line " + std::to_string(moveLine) + ")"};
    moveLine = number;
    reading = ReadMoveLine(text);
    if (!reading.error.empty()) return RecordReading{{}, at + reading.error};
  }
  // The game saves a game not yet begun as its comments above an empty move line.
  if (moveLine == 0 && comments > 0) return ReadMoveLine("");
  if (moveLine == 0) return RecordReading{{}, "no move line (the file holds nothing)"};
  return reading;
}

}  // namespace tavolen::engine::cli
