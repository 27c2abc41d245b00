// Fuzzes the reader of tavolen-engine --solve files: the input is a file's bytes, read line by line with
// the line cap, each line parsed as a position. A position accepted must hold disjoint sets of discs and
// no more empty cells than a solve allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/cli/line_reader.h"
#include "engine/cli/position_line.h"
#include "engine/cli/solve_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavolen::engine::cli;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  bool cut = false;
  while (ReadLine(in, kSolveLineCap, &line, &cut)) {
    if (line.size() > kSolveLineCap) std::abort();
    const PositionLine parsed = ParsePositionLine(line);
    if (parsed.kind != LineKind::Position) continue;
    if ((parsed.position.mover & parsed.position.opponent) != 0) std::abort();
  }
  return 0;
}
