// One line of a --solve file: 64 characters for the cells a1, b1, ... h1, a2, ... h8 (X Black, O White,
// - empty), a space and the side to move (X or O); anything after is ignored. Lines starting with % or #,
// and blank lines, are comments.
#pragma once

#include <string>
#include <string_view>

#include "engine/position.h"

namespace tavolen::engine::cli {

enum class LineKind { Position, Comment, Bad };

struct PositionLine {
  LineKind kind = LineKind::Comment;
  Position position;  // the side to move's discs and its opponent's (kind Position)
  std::string error;  // why the line was refused (kind Bad)
};

// Result: the line read as a position, a comment, or a bad line with the reason.
PositionLine ParsePositionLine(std::string_view line);

}  // namespace tavolen::engine::cli
