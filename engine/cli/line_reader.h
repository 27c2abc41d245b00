// Reading outside input one line at a time without trusting it: a line longer than the cap is cut there
// (the rest of it is read and dropped), so that no input makes the program's memory grow.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tavolen::engine::cli {

// Reads the next line of in without its '\n' into *line, keeping its first cap bytes; *cut tells whether
// bytes were dropped. Result: 1 when a line was read (a last line without '\n' counts), 0 at the end.
int ReadLine(std::istream& in, std::size_t cap, std::string* line, bool* cut);

// Result: the line as the protocols read it: control characters (a carriage return among them) dropped
// but for tabs, which become spaces; with hashComments, everything from a '#' on removed too.
std::string CleanLine(std::string_view line, bool hashComments);

// Result: the words of a line separated by spaces.
std::vector<std::string> Words(const std::string& line);

}  // namespace tavolen::engine::cli
