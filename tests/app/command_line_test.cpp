/*
 * Runs ReadCommandLine over a table of argument lists and compares each result with what its row
 * expects. A row leaves out the program's name, which the test body puts in front. Accepted lines
 * are compared field by field, refused ones only by their command and complaint. Two tests outside
 * the table cover a very long argument and the help and version texts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace tavolen::testing {
namespace {

using engine::Level;

// Rows fill the fields by position, so a row that needs complaintPart must also spell out the
// three fields before it; in a refused row those three are not compared. GoogleTest ends the
// test's name with this name, so it must be unique and free of spaces and punctuation.
struct CommandLineCase {
  const char* name;
  std::vector<const char*> arguments;  // after the program's name
  Command command;
  bool named = false;
  bool engine = false;
  Level level = Level::Easy;
  const char* complaintPart = "";  // a part of the complaint, for Refuse
};

// GoogleTest finds this overload by the argument's type and shows the row's name in place of its
// raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsTheArguments) {
  const CommandLineCase& c = GetParam();
  // Only the count tells where the arguments end: unlike the argv of main, this vector has no null
  // pointer after the last one.
  std::vector<const char*> argv = {"tavolen"};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  const CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(line.command, c.command);
  const std::string complaint = line.complaint;
  if (c.command != Command::Refuse) {
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(line.computer.named, c.named);
    EXPECT_EQ(line.computer.engine, c.engine);
    // Without an engine the row's level is just the default, so it is not compared.
    if (c.engine) {
      EXPECT_EQ(line.computer.level, c.level);
    }
    return;
  }
  // A backward search from position 0 can match only at the very start, which makes this a prefix
  // test.
  EXPECT_EQ(complaint.rfind("tavolen: ", 0), 0u) << complaint;
  EXPECT_NE(complaint.find(c.complaintPart), std::string::npos) << complaint;
  EXPECT_EQ(complaint.find('\n'), std::string::npos) << "one line";
}

constexpr const char* kOptionList = "--computer=LEVEL, --help and --version";
constexpr const char* kLevelList = "random, easy, medium, hard or expert";

// The whole line must be valid before help or version counts: --help followed by --bogus is
// refused, while --version followed by --help gives Version. An option after a bare --computer is
// not taken as its value, so that line lacks a level.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"NoArguments", {}, Command::Play},
        CommandLineCase{"RandomWithEquals", {"--computer=random"}, Command::Play, true, false},
        CommandLineCase{"RandomApart", {"--computer", "random"}, Command::Play, true, false},
        CommandLineCase{"Easy", {"--computer=easy"}, Command::Play, true, true, Level::Easy},
        CommandLineCase{"Medium", {"--computer", "medium"}, Command::Play, true, true, Level::Medium},
        CommandLineCase{"Hard", {"--computer=hard"}, Command::Play, true, true, Level::Hard},
        CommandLineCase{"Expert", {"--computer", "expert"}, Command::Play, true, true, Level::Expert},
        CommandLineCase{"Help", {"--help"}, Command::Help},
        CommandLineCase{"Version", {"--version"}, Command::Version},
        CommandLineCase{"HelpWithALevel", {"--computer=hard", "--help"}, Command::Help, true, true, Level::Hard},
        CommandLineCase{"FirstOfHelpAndVersionWins", {"--version", "--help"}, Command::Version},
        CommandLineCase{"UnknownOption", {"--colour"}, Command::Refuse, false, false, Level::Easy,
                        "unknown option '--colour'; the options are --computer=LEVEL"},
        CommandLineCase{"ShortOption", {"-h"}, Command::Refuse, false, false, Level::Easy, kOptionList},
        CommandLineCase{"UnknownLevel", {"--computer=grandmaster"}, Command::Refuse, false, false, Level::Easy,
                        "unknown level 'grandmaster' for --computer; choose random, easy"},
        CommandLineCase{"LevelsAreLowerCase", {"--computer", "Hard"}, Command::Refuse, false, false,
                        Level::Easy, "'Hard'"},
        CommandLineCase{"EmptyLevel", {"--computer="}, Command::Refuse, false, false, Level::Easy,
                        "--computer needs a level"},
        CommandLineCase{"MissingValueAtTheEnd", {"--computer"}, Command::Refuse, false, false, Level::Easy,
                        kLevelList},
        CommandLineCase{"AnOptionIsNoValue", {"--computer", "--help"}, Command::Refuse, false, false,
                        Level::Easy, "--computer needs a level"},
        CommandLineCase{"ComputerTwice", {"--computer=easy", "--computer", "hard"}, Command::Refuse, false,
                        false, Level::Easy, "--computer is given more than once"},
        CommandLineCase{"HelpTwice", {"--help", "--help"}, Command::Refuse, false, false, Level::Easy,
                        "--help is given more than once"},
        CommandLineCase{"HelpTakesNoValue", {"--help=yes"}, Command::Refuse, false, false, Level::Easy,
                        "unknown option '--help=yes'"},
        CommandLineCase{"StrayArgument", {"hard"}, Command::Refuse, false, false, Level::Easy,
                        "unexpected argument 'hard'"},
        CommandLineCase{"StrayAfterALevel", {"--computer", "easy", "hard"}, Command::Refuse, false, false,
                        Level::Easy, "unexpected argument 'hard'"},
        CommandLineCase{"EmptyArgument", {""}, Command::Refuse, false, false, Level::Easy,
                        "unexpected argument ''"},
        CommandLineCase{"AMistakeBeatsHelp", {"--help", "--bogus"}, Command::Refuse, false, false, Level::Easy,
                        "'--bogus'"},
        CommandLineCase{"ControlCharactersStayOnOneLine", {"--computer=a\nb"}, Command::Refuse, false, false,
                        Level::Easy, "'a?b'"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& p) { return std::string(p.param.name); });

TEST(CommandLineTexts, AComplaintQuotesALongArgumentShortenedOnOneLine) {
  const std::string argument = "--" + std::string(5000, 'x');
  const char* argv[] = {"tavolen", argument.c_str()};
  const CommandLine line = ReadCommandLine(2, argv);
  EXPECT_EQ(line.command, Command::Refuse);
  // The argument has 5002 characters, so a complaint this short cannot quote it whole. The option
  // list must survive the shortening.
  EXPECT_LT(std::string(line.complaint).size(), 200u);
  EXPECT_NE(std::string(line.complaint).find(kOptionList), std::string::npos) << "the valid ones are named";
}

TEST(CommandLineTexts, HelpNamesEveryLevelAndVersionTheProgram) {
  const std::string help = HelpText();
  for (const char* name : {"--computer=LEVEL", "random", "easy", "medium", "hard", "expert", "--version"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(std::string(VersionText()).rfind("tavolen ", 0), 0u);
}

}  // namespace
}  // namespace tavolen::testing
