// The record of a game as a text file: `#` comment lines (the date, the mode, who played each colour, the
// result once the game is over) above one line of the moves from the start position, in lower-case
// coordinates a1..h8 run together with passes left implicit ("f5d6c3d3c4"), column a at the left, row 1
// at the top.
#pragma once

#include "app/move_history.h"

namespace tavolen {

// A moment of the calendar, in local time.
struct CalendarTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct RecordFacts {
  CalendarTime date;
  const char* mode = "";   // "HUMAN VS COM" or "HUMAN VS HUMAN"
  const char* black = "";  // who played Black: "person", "computer (hard)"
  const char* white = "";
  bool over = false;  // the game has ended: the result line follows
  int blackDiscs = 0;
  int whiteDiscs = 0;
};

// Writes the record of the moves played so far into out (zero-terminated, cut short at size - 1 bytes).
// Result: its length in bytes.
int WriteRecord(const RecordFacts& facts, const MoveHistory& history, char* out, int size);

// Writes the record's file name for the moment given, "tavolen-YYYYMMDD-HHMMSS.txt", into out.
void RecordFileName(const CalendarTime& time, char* out, int size);

}  // namespace tavolen
