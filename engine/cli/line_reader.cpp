/*
 * Consumes an overlong line up to its newline, so the next call starts on a fresh line.
 */
#include "engine/cli/line_reader.h"

namespace tavolen::engine::cli {

int ReadLine(std::istream& in, std::size_t cap, std::string* line, bool* cut) {
  line->clear();
  *cut = false;
  // Tells an empty line (1) from the end of input (0).
  bool any = false;
  for (;;) {
    const int c = in.get();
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

}  // namespace tavolen::engine::cli
