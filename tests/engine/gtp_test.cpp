// tavolen-engine's Go Text Protocol session driven line by line in-process: each command's reply, the
// framing (ids, comments, blank lines, case), and the errors.
#include "engine/cli/gtp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tavolen::engine::cli {
namespace {

struct Exchange {
  std::string line;
  std::string reply;
};

struct GtpCase {
  std::string name;
  std::vector<Exchange> exchanges;
};

void PrintTo(const GtpCase& c, std::ostream* out) { *out << c.name; }

class GtpTest : public ::testing::TestWithParam<GtpCase> {};

TEST_P(GtpTest, RepliesToEachLine) {
  GtpSession session(Level::Easy, 1);
  for (const Exchange& exchange : GetParam().exchanges) {
    EXPECT_EQ(session.HandleLine(exchange.line), exchange.reply) << "line: " << exchange.line;
  }
}

const char* const kStartBoard =
    "= \n"
    "  a b c d e f g h\n"
    "1 . . . . . . . .\n"
    "2 . . . . . . . .\n"
    "3 . . . . . . . .\n"
    "4 . . . O X . . .\n"
    "5 . . . X O . . .\n"
    "6 . . . . . . . .\n"
    "7 . . . . . . . .\n"
    "8 . . . . . . . .\n"
    "Black (X): 2  White (O): 2\n\n";

const char* const kAfterD3 =
    "= \n"
    "  a b c d e f g h\n"
    "1 . . . . . . . .\n"
    "2 . . . . . . . .\n"
    "3 . . . X . . . .\n"
    "4 . . . X X . . .\n"
    "5 . . . X O . . .\n"
    "6 . . . . . . . .\n"
    "7 . . . . . . . .\n"
    "8 . . . . . . . .\n"
    "Black (X): 4  White (O): 1\n\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, GtpTest,
    ::testing::Values(
        GtpCase{"Identity",
                {{"protocol_version", "= 2\n\n"}, {"name", "= Tavolen\n\n"}, {"version", "= 1.0.0\n\n"}}},
        GtpCase{"KnownCommands",
                {{"known_command genmove", "= true\n\n"},
                 {"known_command undo", "= true\n\n"},
                 {"known_command fly", "= false\n\n"},
                 {"known_command", "? syntax error\n\n"},
                 {"list_commands",
                  "= boardsize\nclear_board\ngenmove\nknown_command\nkomi\nlist_commands\nname\nplay\n"
                  "protocol_version\nquit\nshowboard\nundo\nversion\n\n"}}},
        GtpCase{"Framing",
                {{"7 name", "=7 Tavolen\n\n"},
                 {"", ""},
                 {"   \t ", ""},
                 {"# a comment", ""},
                 {"name # a comment after", "= Tavolen\n\n"},
                 {"\tNAME\r", "= Tavolen\n\n"},
                 {std::string("na\0me", 5), "= Tavolen\n\n"},
                 {"12 fly", "?12 unknown command\n\n"},
                 {"99999999999999999999999 name", "=99999999999999999999999 Tavolen\n\n"},
                 {"3", "?3 missing command\n\n"}}},
        GtpCase{"BoardSize",
                {{"boardsize 8", "= \n\n"},
                 {"boardsize 19", "? unacceptable size\n\n"},
                 {"boardsize 0", "? unacceptable size\n\n"},
                 {"boardsize 0000000000000000000008", "? unacceptable size\n\n"},
                 {"boardsize", "? syntax error\n\n"},
                 {"boardsize x", "? syntax error\n\n"}}},
        GtpCase{"Komi",
                {{"komi 0", "= \n\n"},
                 {"komi 6.5", "= \n\n"},
                 {"komi", "? syntax error\n\n"},
                 {"komi lots", "? syntax error\n\n"}}},
        GtpCase{"PlayAndShow",
                {{"showboard", kStartBoard}, {"play black d3", "= \n\n"}, {"showboard", kAfterD3}}},
        GtpCase{"ColoursAndVerticesInAnyCase",
                {{"play B D3", "= \n\n"}, {"play White c3", "= \n\n"}, {"play w C5", "= \n\n"}}},
        GtpCase{"IllegalPlays",
                {{"play black a1", "? illegal move\n\n"},
                 {"play black d4", "? illegal move\n\n"},
                 {"play black pass", "? illegal move\n\n"},
                 {"play black i9", "? invalid vertex\n\n"},
                 {"play black d", "? invalid vertex\n\n"},
                 {"play red d3", "? invalid color\n\n"},
                 {"play black", "? syntax error\n\n"},
                 {"play black d3 e6", "? syntax error\n\n"},
                 {"showboard", kStartBoard}}},
        GtpCase{"UndoAndClear",
                {{"undo", "? cannot undo\n\n"},
                 {"play b d3", "= \n\n"},
                 {"undo", "= \n\n"},
                 {"showboard", kStartBoard},
                 {"play b d3", "= \n\n"},
                 {"clear_board", "= \n\n"},
                 {"undo", "? cannot undo\n\n"},
                 {"showboard", kStartBoard}}},
        GtpCase{"GenMoveErrors",
                {{"genmove", "? syntax error\n\n"}, {"genmove green", "? invalid color\n\n"}}},
        GtpCase{"Quit", {{"5 quit", "=5 \n\n"}}}),
    [](const ::testing::TestParamInfo<GtpCase>& test) { return test.param.name; });

// Result: the discs drawn on a showboard reply, X and O counted.
int DiscsShown(const std::string& reply) {
  int discs = 0;
  for (std::size_t i = reply.find("1 "); i < reply.find("Black"); ++i)
    discs += reply[i] == 'X' || reply[i] == 'O';
  return discs;
}

// genmove plays a legal move for the colour named and remembers it: one more disc on the board, undo
// takes it back, and a second genmove for the same colour is answered too.
TEST(GtpGenMoveTest, PlaysTheMoveItNames) {
  GtpSession session(Level::Medium, 1);
  const std::string reply = session.HandleLine("genmove black");
  ASSERT_EQ(reply.size(), 6u) << reply;
  const std::string vertex = reply.substr(2, 2);
  EXPECT_TRUE(vertex == "d3" || vertex == "c4" || vertex == "f5" || vertex == "e6") << vertex;
  EXPECT_EQ(DiscsShown(session.HandleLine("showboard")), 5);
  EXPECT_EQ(session.HandleLine("play black " + vertex), "? illegal move\n\n");
  EXPECT_EQ(session.HandleLine("undo"), "= \n\n");
  EXPECT_EQ(session.HandleLine("play black " + vertex), "= \n\n");
}

// Played on from the start, genmove answers pass the first time a colour has no legal move: then no
// cell is a legal play for it, and its pass is accepted from play as well.
TEST(GtpGenMoveTest, PassesOnlyWithoutALegalMove) {
  GtpSession session(Level::Easy, 1);
  const std::string colours[] = {"black", "white"};
  int turn = 0;
  std::string reply;
  for (int i = 0; i < 70; ++i, turn = 1 - turn) {
    reply = session.HandleLine("genmove " + colours[turn]);
    if (reply == "= pass\n\n") break;
    ASSERT_EQ(reply.size(), 6u) << reply;
  }
  ASSERT_EQ(reply, "= pass\n\n");
  for (char column = 'a'; column <= 'h'; ++column) {
    for (char row = '1'; row <= '8'; ++row) {
      EXPECT_EQ(session.HandleLine("play " + colours[turn] + " " + column + row), "? illegal move\n\n");
    }
  }
  EXPECT_EQ(session.HandleLine("undo"), "= \n\n");
  EXPECT_EQ(session.HandleLine("play " + colours[turn] + " pass"), "= \n\n");
}

// The reader over streams: replies in order, a line over the cap refused without ending the session, a
// last line without a newline still read, and nothing read after quit.
TEST(GtpStreamTest, ReadsUntilQuit) {
  std::istringstream in("1 name\n" + std::string(kGtpLineCap + 10, 'x') +
                        "\n2 protocol_version\n3 quit\n4 name\n");
  std::ostringstream out;
  EXPECT_EQ(RunGtp(in, out, Level::Easy), 0);
  EXPECT_EQ(out.str(), "=1 Tavolen\n\n? line too long\n\n=2 2\n\n=3 \n\n");
}

TEST(GtpStreamTest, ReadsALastLineWithoutNewline) {
  std::istringstream in("name");
  std::ostringstream out;
  RunGtp(in, out, Level::Easy);
  EXPECT_EQ(out.str(), "= Tavolen\n\n");
}

}  // namespace
}  // namespace tavolen::engine::cli
