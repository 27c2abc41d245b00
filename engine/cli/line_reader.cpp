/*
 * Turns raw input into words in three steps, called in this order: ReadLine takes a bounded line
 * from the stream, CleanLine drops control characters and comments, and Words splits at spaces
 * alone, relying on tabs having been replaced.
 */
#include "engine/cli/line_reader.h"

namespace tavolen::engine::cli {

int ReadLine(std::istream& in, std::size_t cap, std::string* line, bool* cut) {
  line->clear();
  *cut = false;
  bool any = false;
  for (;;) {
    const int c = in.get();
    // "quit" without a newline still counts as a line here; the next call finds nothing and gives
    // 0.
    if (c == std::char_traits<char>::eof()) return any ? 1 : 0;
    any = true;
    if (c == '\n') return 1;
    if (line->size() < cap) {
      line->push_back(static_cast<char>(c));
    } else {
      *cut = true;
    }
  }
}

std::string CleanLine(std::string_view line, bool hashComments) {
  std::string clean;
  for (const char c : line) {
    if (c == '#' && hashComments) break;
    if (c == '\t') {
      clean.push_back(' ');
    } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
      // Bytes from 128 up are kept: the unsigned cast stops them from counting as negative.
      clean.push_back(c);
    }
  }
  return clean;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t start = line.find_first_not_of(' ');
  while (start != std::string::npos) {
    const std::size_t end = line.find(' ', start);
    words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? end : line.find_first_not_of(' ', end);
  }
  return words;
}

}  // namespace tavolen::engine::cli
