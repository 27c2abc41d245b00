// Fuzzes the reader of the game records tavolen-engine --analyse reads: the input is a file's bytes. A
// record accepted must replay from the start: each move legal for the side named in the position named,
// the next position the one it leads to (with a pass where the rules make one), and the end position
// the last move's (the start position for a record of comments alone). A record refused must name
// its fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/cli/game_record.h"

namespace {

using namespace tavolen::engine;

// Result: the position after move, with its mover passing when it has no move (the colour then kept).
Position After(const cli::RecordedMove& move, int* colour) {
  const Position& before = move.before;
  Position after = before.Played(move.cell, Flips(before.mover, before.opponent, move.cell));
  *colour = 3 - move.colour;
  if (LegalMoves(after.mover, after.opponent) == 0 && LegalMoves(after.opponent, after.mover) != 0) {
    after = after.Passed();
    *colour = move.colour;
  }
  return after;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const cli::RecordReading reading = cli::ReadGameRecord(in);
  if (!reading.error.empty()) {
    if (reading.error.rfind("line ", 0) != 0 && reading.error.rfind("no move line", 0) != 0) std::abort();
    return 0;
  }
  const cli::GameRecord& record = reading.record;
  if (record.count < 0 || record.count > 60) std::abort();
  Position position = kStartPosition;
  int colour = 1;
  for (int i = 0; i < record.count; ++i) {
    const cli::RecordedMove& move = record.move[i];
    if (!(move.before == position) || move.colour != colour) std::abort();
    if (move.cell < 0 || move.cell > 63 ||
        (LegalMoves(position.mover, position.opponent) >> move.cell & 1) == 0)
      std::abort();
    position = After(move, &colour);
  }
  if (!(record.end == position) || record.endColour != colour) std::abort();
  const bool over = LegalMoves(position.mover, position.opponent) == 0;
  if (over != record.over) std::abort();
  return 0;
}
