// The command line: the computer's strength for "HUMAN VS COM", --help and --version. Read before
// anything else happens, so that a mistake shows no window and leaves Log.txt alone.
#pragma once

#include "engine/thinker.h"

namespace tavolen {

// The computer's strength in "HUMAN VS COM": the random player, or one of the engine's levels.
struct ComputerStrength {
  bool named = false;   // given on the command line (Log.txt then names it)
  bool engine = false;  // false: the random player
  engine::Level level = engine::Level::Easy;
};

enum class Command { Play, Help, Version, Refuse };

struct CommandLine {
  Command command = Command::Play;
  ComputerStrength computer;
  char complaint[256] = {};  // for Refuse: one line naming the mistake and what is valid, no newline
};

// Reads the arguments after the program's name: --computer=LEVEL or --computer LEVEL (random, easy,
// medium, hard, expert), --help, --version, each at most once. The first of --help and --version wins
// over playing; any mistake (an unknown option or level, a missing value, a repeated option, a stray
// argument) gives Refuse.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// The texts that --help and --version print, each ending in a newline.
const char* HelpText();
const char* VersionText();

// Result: the name of the strength as the option takes it ("random", "hard", ...).
const char* NameOfStrength(const ComputerStrength& strength);

}  // namespace tavolen
