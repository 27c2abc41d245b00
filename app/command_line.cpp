#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef TAVOLEN_VERSION
#define TAVOLEN_VERSION "unknown"
#endif

namespace tavolen {
namespace {

constexpr std::string_view kComputer = "--computer";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";
constexpr const char* kOptions = "the options are --computer=LEVEL, --help and --version";
constexpr const char* kLevels = "random, easy, medium, hard or expert";

// An argument as a complaint quotes it: at most 60 bytes, control characters as '?', so that the
// complaint stays one short line whatever was typed.
struct Quoted {
  char text[64] = {};
  explicit Quoted(std::string_view argument) {
    std::size_t length = 0;
    for (const char c : argument.substr(0, sizeof text - 4)) {
      text[length++] = static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
  }
};

struct Reader {
  CommandLine line;
  bool computerSeen = false;
  bool helpSeen = false;
  bool versionSeen = false;

  // Result: 0 after writing the complaint, so that a caller can return it.
  template <typename... Values>
  int Refuse(const char* format, Values... values) {
    line.command = Command::Refuse;
    std::snprintf(line.complaint, sizeof line.complaint, format, values...);
    return 0;
  }

  // Result: 1 when the level's name is known (the strength is then set), else 0 with the complaint.
  int TakeLevel(std::string_view name) {
    if (name.empty()) return Refuse("tavolen: --computer needs a level: %s", kLevels);
    line.computer.named = true;
    if (name == "random") return 1;
    line.computer.engine = true;
    if (engine::LevelFromName(name, &line.computer.level) != 0) return 1;
    return Refuse("tavolen: unknown level '%s' for --computer; choose %s", Quoted(name).text, kLevels);
  }

  // Result: 1 the first time a flag is seen, else 0 with the complaint.
  int Once(bool* seen, std::string_view option) {
    if (!*seen) {
      *seen = true;
      return 1;
    }
    return Refuse("tavolen: %s is given more than once", Quoted(option).text);
  }

  // Reads argument i (and the value after it, for --computer LEVEL). Result: the next argument's index,
  // or 0 after a complaint.
  int ReadArgument(int argc, const char* const* argv, int i) {
    const std::string_view argument = argv[i];
    if (argument == kHelp || argument == kVersion) {
      const bool help = argument == kHelp;
      if (Once(help ? &helpSeen : &versionSeen, argument) == 0) return 0;
      if (line.command == Command::Play) line.command = help ? Command::Help : Command::Version;
      return i + 1;
    }
    if (argument == kComputer || argument.substr(0, kComputer.size() + 1) == "--computer=") {
      if (Once(&computerSeen, kComputer) == 0) return 0;
      if (argument.size() > kComputer.size()) return TakeLevel(argument.substr(kComputer.size() + 1)) ? i + 1 : 0;
      // A following option is no level: "--computer --help" lacks its value.
      const bool valueFollows = i + 1 < argc && argv[i + 1][0] != '-';
      if (!valueFollows) return Refuse("tavolen: --computer needs a level: %s", kLevels);
      return TakeLevel(argv[i + 1]) ? i + 2 : 0;
    }
    if (!argument.empty() && argument[0] == '-') {
      return Refuse("tavolen: unknown option '%s'; %s", Quoted(argument).text, kOptions);
    }
    return Refuse("tavolen: unexpected argument '%s'; %s", Quoted(argument).text, kOptions);
  }
};

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  Reader reader;
  int i = 1;
  while (i < argc && reader.line.command != Command::Refuse) i = reader.ReadArgument(argc, argv, i);
  return reader.line;
}

const char* HelpText() {
  return "Usage: tavolen [--computer=LEVEL]\n"
         "A game of Reversi in one window: against the computer, two people at one mouse, or two\n"
         "copies of the game over the network.\n"
         "\n"
         "  --computer=LEVEL  how the computer plays in \"HUMAN VS COM\": random (the default: a\n"
         "                    random legal move), easy, medium, hard or expert\n"
         "  --help            print this text and end\n"
         "  --version         print the version and end\n";
}

const char* VersionText() { return "tavolen " TAVOLEN_VERSION "\n"; }

const char* NameOfStrength(const ComputerStrength& strength) {
  return strength.engine ? engine::NameOfLevel(strength.level) : "random";
}

}  // namespace tavolen
