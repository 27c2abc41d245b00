/*
 * Draws openings from a seed or reads them from text, in both cases replaying the moves on a
 * Position from the start, since each move's legal cells and flips depend on the moves before it.
 */
#include "bench/versus_openings.h"

#include <fstream>
#include <sstream>

#include "engine/bitboard.h"
#include "engine/cli/board_text.h"
#include "engine/random.h"

namespace tavolen::bench {

using engine::Position;

Opening RandomOpening(std::uint64_t seed) {
  engine::Random random(seed * 7919);
  Position position = engine::kStartPosition;
  Opening opening;
  for (int ply = 0; ply < kOpeningMoves; ++ply) {
    const int cell = engine::RandomCellOf(engine::LegalMoves(position.mover, position.opponent), random);
    opening.push_back(cell);
    position = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
  }
  return opening;
}

Position PositionAfter(const Opening& opening) {
  Position position = engine::kStartPosition;
  // The cells are played unchecked, so they must be legal in turn, as RandomOpening and
  // ReadOpenings make them.
  for (const int cell : opening) {
    position = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
  }
  return position;
}

std::string OpeningText(const Opening& opening) {
  std::string text;
  for (const int cell : opening) {
    if (!text.empty()) text += ' ';
    text += engine::cli::CellName(cell);
  }
  return text;
}

// Result: whether line (not a comment) begins with six moves legal in turn from the start, then in
// *opening.
static bool ReadOpeningLine(const std::string& line, Opening* opening) {
  std::istringstream words(line);
  Position position = engine::kStartPosition;
  std::string word;
  for (int ply = 0; ply < kOpeningMoves; ++ply) {
    int cell = -1;
    if (!(words >> word) || !engine::cli::ParseCell(word, &cell)) return false;
    // The shift binds before the &, so for cell 19 this tests bit 19 of the legal moves.
    if ((engine::LegalMoves(position.mover, position.opponent) >> cell & 1) == 0) return false;
    opening->push_back(cell);
    position = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
  }
  return true;
}

bool ReadOpenings(const std::string& path, std::vector<Opening>* openings) {
  std::ifstream file(path);
  if (!file) return false;
  for (std::string line; std::getline(file, line);) {
    // Only a % in the first column marks a comment; a line of blanks alone is not empty and fails
    // the read.
    if (line.empty() || line[0] == '%') continue;
    Opening opening;
    // The openings of earlier lines stay in *openings on failure.
    if (!ReadOpeningLine(line, &opening)) return false;
    openings->push_back(opening);
  }
  return true;
}

}  // namespace tavolen::bench
