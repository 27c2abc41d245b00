// The openings of engine_versus's games: six random legal moves from the start position, drawn from a
// seed, or six moves read from a file of openings (bench/data/balanced-openings.txt, made by
// make_openings), one opening a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/position.h"

namespace tavolen::bench {

inline constexpr int kOpeningMoves = 6;

// The cells of an opening's moves, Black's first (no opening of six moves has a pass).
using Opening = std::vector<int>;

// Result: the six random moves of seed's opening, as engine_versus draws them.
Opening RandomOpening(std::uint64_t seed);

// Result: the position after the opening's moves (Black to move after six).
engine::Position PositionAfter(const Opening& opening);

// Result: the opening as text: its moves' names, a space between them ("f5 d6 c3 d3 c4 f4").
std::string OpeningText(const Opening& opening);

// Reads the openings of a file: on each line that is not a comment (%) the first six words are the
// moves, legal in turn from the start; the rest of the line is skipped. Result: whether the file was read
// and every line held six legal moves (*openings then holds them in the file's order).
bool ReadOpenings(const std::string& path, std::vector<Opening>* openings);

}  // namespace tavolen::bench
