// The protocol a front end speaks to tavolen-engine, told by its first line: NBoard when it is
// "nboard N", the Go Text Protocol otherwise.
#pragma once

#include <istream>
#include <ostream>

#include "engine/player.h"

namespace tavolen::engine::cli {

// Answers the commands read from in on out in the protocol of the first line, until the end of input
// (or GTP's quit); GTP plays at level, and the searches run on `threads` threads. Result: 0.
int RunProtocols(std::istream& in, std::ostream& out, Level level, int threads);

}  // namespace tavolen::engine::cli
