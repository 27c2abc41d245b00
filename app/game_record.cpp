/*
 * Writes a game as plain text into a buffer the caller supplies: header lines starting with '#',
 * then all moves run together on one line. TextOut carries the write position between the calls
 * and cuts off what exceeds the buffer.
 */
#include "app/game_record.h"

#include <cstdarg>
#include <cstdio>

#include "platform/log.h"

namespace tavolen {
namespace {

// Appends printf-formatted text to a buffer that keeps its zero byte, dropping what does not fit.
class TextOut {
 public:
  TextOut(char* out, int size) : out_(out), size_(size) {
    if (size_ > 0) out_[0] = '\0';
  }

  void Add(const char* format, ...) __attribute__((format(TAVOLEN_LOG_FORMAT, 2, 3))) {
    // length_ stops at size_ - 1, which leaves room for the zero byte; a size of 0 or 1 also ends
    // here.
    if (length_ >= size_ - 1) return;
    std::va_list arguments;
    va_start(arguments, format);
    const int wrote =
        std::vsnprintf(out_ + length_, static_cast<std::size_t>(size_ - length_), format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text would need, not what it stored, hence the clamp:
    // with size_ 10, length_ 6 and wrote 8, length_ becomes 9, not 14.
    if (wrote > 0) length_ = length_ + wrote < size_ - 1 ? length_ + wrote : size_ - 1;
  }

  // Result: the bytes written, the zero byte not counted.
  int Length() const { return length_; }

 private:
  char* out_;
  int size_;
  int length_ = 0;
};

const char* ResultWords(const RecordFacts& facts) {
  if (facts.blackDiscs == facts.whiteDiscs) return "a draw";
  return facts.blackDiscs > facts.whiteDiscs ? "Black wins" : "White wins";
}

}  // namespace

int WriteRecord(const RecordFacts& facts, const MoveHistory& history, char* out, int size) {
  TextOut text(out, size);
  const CalendarTime& d = facts.date;
  text.Add("# Tavolen game record\n");
  text.Add("# date: %04d-%02d-%02d %02d:%02d:%02d\n", d.year, d.month, d.day, d.hour, d.minute, d.second);
  text.Add("# mode: %s\n", facts.mode);
  text.Add("# black: %s\n# white: %s\n", facts.black, facts.white);
  if (facts.over) {
    text.Add("# result: black %d, white %d, %s\n", facts.blackDiscs, facts.whiteDiscs, ResultWords(facts));
  }
  for (int i = 0; i < history.Played(); ++i) {
    const CellPosition cell = history.Move(i).cell;
    // Column 4, row 5 is written as "e6".
    text.Add("%c%c", 'a' + cell.column, '1' + cell.row);
  }
  text.Add("\n");
  return text.Length();
}

void RecordFileName(const CalendarTime& t, char* out, int size) {
  // Zero-padded fields with the year first make the names sort by time; 9:07:02 gives 090702.
  std::snprintf(out, static_cast<std::size_t>(size), "tavolen-%04d%02d%02d-%02d%02d%02d.txt", t.year, t.month,
                t.day, t.hour, t.minute, t.second);
}

}  // namespace tavolen
