// tavolen-engine's NBoard session driven in-process at shallow depths: a whole game answered by go, the
// hint lines, analyze, ping after the commands before it, and the errors, after which the session goes on.
#include "engine/cli/nboard.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cli/board_text.h"
#include "engine/cli/gtp.h"
#include "engine/cli/protocols.h"
#include "engine/endgame.h"
#include "tests/engine/random_positions.h"

namespace tavolen::engine::cli {
namespace {

const std::string kStartCells =
    std::string(27, '-') + "O*" + std::string(6, '-') + "*O" + std::string(27, '-');
// White on a1 and Black on b1 alone: Black has no move, White's one move c1 ends the game.
const std::string kPassCells = "O*" + std::string(62, '-');

std::string SetGame(const std::string& cells, char side, const std::string& moves) {
  return "set game (;GM[Othello]PC[NBoard]DT[2027-01-03]PB[one]PW[two]RE[?]TI[5:00]TY[8]BO[8 " + cells + " " +
         side + "]" + moves + ";)";
}

// Result: "set game" with position's board, its mover Black.
std::string SetGameOf(const Position& position) {
  std::string cells(64, '-');
  for (int cell = 0; cell < 64; ++cell) {
    if ((position.mover >> cell) & 1) cells[static_cast<std::size_t>(cell)] = '*';
    if ((position.opponent >> cell) & 1) cells[static_cast<std::size_t>(cell)] = 'O';
  }
  return SetGame(cells, '*', "");
}

// Result: the exact final disc difference for position's mover after its move on cell.
int ExactValueOfMove(const Position& position, int cell) {
  static const std::atomic<bool> never{false};
  HashTable table(4);
  HashTable orderingTable(2);
  SearchControl control(never, Clock::time_point::max(), UINT64_MAX);
  EndgameSolver solver(table, orderingTable, control);
  return -solver.SolveRoot(position.Played(cell, Flips(position.mover, position.opponent, cell)), false, -1)
              .score;
}

// Result: the lines of text, without their '\n'.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Result: the lines of text that begin with prefix.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(text)) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

// Result: the name of cell as the protocol writes it, such as "F5".
std::string MoveName(int cell) {
  std::string name = CellName(cell);
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// Result: the legal moves of the side to move, as the protocol names them ("PA" alone when it must pass).
std::vector<std::string> LegalNames(const GameState& state) {
  const Position position = state.ForMover();
  std::vector<std::string> names;
  for (Bits moves = LegalMoves(position.mover, position.opponent); moves != 0; moves &= moves - 1) {
    names.push_back(MoveName(LowestCell(moves)));
  }
  if (names.empty()) names.push_back("PA");
  return names;
}

class NboardTest : public ::testing::Test {
 protected:
  // Result: what the session writes for line.
  std::string Send(const std::string& line, bool cut = false) {
    std::ostringstream out;
    session_.HandleLine(line, cut, out);
    return out.str();
  }

  NboardSession session_{1};
};

TEST_F(NboardTest, GreetsWithItsName) {
  EXPECT_EQ(Send("nboard 2"), "set myname Tavolen\n");
  EXPECT_EQ(Send("learn"), "learned\n");
  EXPECT_EQ(Send("ping 42\r"), "pong 42\n");
}

// The engine plays both sides of a whole game: every go is a legal move (PA when the mover must pass)
// with an evaluation and a time, and the GUI's move commands play them.
TEST_F(NboardTest, PlaysAWholeGameWithGo) {
  Send("nboard 2");
  EXPECT_EQ(Send("set depth 2"), "");
  EXPECT_EQ(Send(SetGame(kStartCells, '*', "B[F5]")), "");
  const std::regex answer(R"(=== ([A-H][1-8]|PA)/(-?[0-9]+\.[0-9]{2})/([0-9]+\.[0-9]{2}))");
  int blackMoves = 0;
  int whiteMoves = 0;
  while (!GameOver(session_.States().back())) {
    const GameState before = session_.States().back();
    const std::vector<std::string> answers = LinesStarting(Send("go"), "===");
    ASSERT_EQ(answers.size(), 1u);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(answers[0], parts, answer)) << answers[0];
    const std::vector<std::string> legal = LegalNames(before);
    EXPECT_NE(std::find(legal.begin(), legal.end(), parts[1].str()), legal.end()) << answers[0];
    EXPECT_EQ(session_.States().back(), before) << "go plays nothing before the GUI's move";
    ASSERT_EQ(Send("move " + parts[1].str() + "/" + parts[2].str() + "/" + parts[3].str()), "");
    (before.blackToMove ? blackMoves : whiteMoves) += parts[1].str() != "PA";
    ASSERT_LT(session_.States().size(), 200u);
  }
  EXPECT_GT(blackMoves, 10);
  EXPECT_GT(whiteMoves, 10);
  EXPECT_EQ(Count(session_.States().back().black | session_.States().back().white),
            4 + 1 + blackMoves + whiteMoves);
  EXPECT_NE(Send("go").find("status go: the game is over"), std::string::npos);
}

struct HintCase {
  std::string name;
  std::string game;
  int asked;
  std::vector<std::string> moves;  // the legal moves the lines must name
  std::size_t lines;
};

void PrintTo(const HintCase& c, std::ostream* out) {
  *out << c.name;
}

class NboardHintTest : public ::testing::TestWithParam<HintCase> {};

// As many search lines as asked (fewer when fewer moves are legal), distinct legal moves, best first,
// then an empty status line.
TEST_P(NboardHintTest, GivesTheBestMovesFirst) {
  const HintCase& c = GetParam();
  NboardSession session(1);
  std::ostringstream ignored;
  session.HandleLine("set depth 3", false, ignored);
  session.HandleLine(c.game, false, ignored);
  ASSERT_EQ(ignored.str(), "");
  std::ostringstream out;
  session.HandleLine("hint " + std::to_string(c.asked), false, out);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "status");
  const std::regex search(R"(search ([A-H][1-8]|PA) (-?[0-9]+\.[0-9]{2}) 0 [0-9]+)");
  std::vector<std::string> named;
  double previous = 1e9;
  for (const std::string& line : LinesStarting(out.str(), "search")) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line, parts, search)) << line;
    EXPECT_EQ(std::find(named.begin(), named.end(), parts[1].str()), named.end()) << line;
    EXPECT_NE(std::find(c.moves.begin(), c.moves.end(), parts[1].str()), c.moves.end()) << line;
    named.push_back(parts[1].str());
    const double eval = std::stod(parts[2].str());
    EXPECT_LE(eval, previous) << line;
    previous = eval;
  }
  EXPECT_EQ(named.size(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, NboardHintTest,
    ::testing::Values(
        HintCase{"TwoOfFour", SetGame(kStartCells, '*', ""), 2, {"C4", "D3", "E6", "F5"}, 2},
        HintCase{"AllOfThree", SetGame(kStartCells, '*', "B[F5]"), 3, {"D6", "F4", "F6"}, 3},
        HintCase{"FewerThanAsked", SetGame(kStartCells, '*', "B[F5]"), 10, {"D6", "F4", "F6"}, 3},
        HintCase{"HugeCount", SetGame(kStartCells, '*', ""), 999999999, {"C4", "D3", "E6", "F5"}, 4},
        HintCase{"MustPass", SetGame(kPassCells, '*', ""), 3, {"PA"}, 1}));

TEST_F(NboardTest, AnalyzesEveryPositionOfTheGame) {
  Send("set depth 1");
  Send(SetGame(kStartCells, '*', "B[F5]W[F6]"));
  const std::vector<std::string> lines = Lines(Send("analyze"));
  const std::vector<std::string> analysis = LinesStarting(Send("analyze"), "analysis");
  ASSERT_EQ(analysis.size(), 3u);
  const std::regex line(R"(analysis ([0-9]+) (-?[0-9]+\.[0-9]{2}))");
  for (std::size_t i = 0; i < analysis.size(); ++i) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(analysis[i], parts, line)) << analysis[i];
    EXPECT_EQ(parts[1].str(), std::to_string(2 - i)) << "from the last position back";
  }
  EXPECT_EQ(lines.back(), "status");
}

// A finished game's last board is worth its final score to the side to move.
TEST_F(NboardTest, AnalyzesAFinishedGameByItsScore) {
  Send(SetGame(kPassCells, '*', "B[PA]W[C1]"));
  const std::vector<std::string> analysis = LinesStarting(Send("analyze"), "analysis");
  ASSERT_EQ(analysis.size(), 3u);
  // White holds all three discs and Black is to move: 0-64.
  EXPECT_EQ(analysis[0], "analysis 2 -64.00");
  // White to move plays c1 and wins 64-0; before it Black must pass.
  EXPECT_EQ(analysis[1], "analysis 1 64.00");
  EXPECT_EQ(analysis[2], "analysis 0 -64.00");
}

TEST_F(NboardTest, HintsAPassWithItsValue) {
  Send(SetGame(kPassCells, '*', ""));
  EXPECT_EQ(LinesStarting(Send("hint 3"), "search"), std::vector<std::string>{"search PA -64.00 0 12"});
}

// Near the end a depth beyond the empty cells makes every value exact: the hint lines then give each
// legal move with the exact solver's value, best first, and go plays the best of them.
TEST(NboardExactTest, HintsEveryMoveWithItsExactValueBestFirst) {
  for (const Position& position : testing::RandomPositions(4, 10, 33)) {
    NboardSession session(2);
    std::ostringstream ignored;
    session.HandleLine("set depth 20", false, ignored);
    session.HandleLine(SetGameOf(position), false, ignored);
    ASSERT_EQ(ignored.str(), "");
    std::ostringstream out;
    session.HandleLine("hint 64", false, out);
    const std::vector<std::string> lines = LinesStarting(out.str(), "search");
    ASSERT_EQ(static_cast<int>(lines.size()), Count(LegalMoves(position.mover, position.opponent)))
        << out.str();
    int previous = 65;
    for (const std::string& line : lines) {
      int cell = -1;
      ASSERT_TRUE(ParseCell(line.substr(7, 2), &cell)) << line;
      const int exact = ExactValueOfMove(position, cell);
      EXPECT_EQ(line, "search " + line.substr(7, 2) + " " + std::to_string(exact) + ".00 0 10");
      EXPECT_LE(exact, previous) << line;
      previous = exact;
    }
    std::ostringstream go;
    session.HandleLine("go", false, go);
    const std::string best = lines[0].substr(7, 2);
    const std::vector<std::string> answer = LinesStarting(go.str(), "===");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].substr(0, answer[0].rfind('/')),
              "=== " + best + "/" + lines[0].substr(10, lines[0].find(' ', 10) - 10));
  }
}

// Result: the exact values of position's moves, best first, with their cells.
std::vector<std::pair<int, int>> ExactValues(const Position& position) {
  std::vector<std::pair<int, int>> values;
  for (Bits moves = LegalMoves(position.mover, position.opponent); moves != 0; moves &= moves - 1) {
    values.emplace_back(ExactValueOfMove(position, LowestCell(moves)), LowestCell(moves));
  }
  std::sort(values.rbegin(), values.rend());
  return values;
}

// Result: the move go answers in position at the contempt given, exact values.
std::string GoWithContempt(const Position& position, int contempt) {
  NboardSession session(1);
  std::ostringstream out;
  session.HandleLine("set depth 20", false, out);
  session.HandleLine("set contempt " + std::to_string(contempt), false, out);
  session.HandleLine(SetGameOf(position), false, out);
  out.str("");
  session.HandleLine("go", false, out);
  const std::vector<std::string> answer = LinesStarting(out.str(), "===");
  return answer.size() == 1 ? answer[0].substr(4, 2) : out.str();
}

// A proved draw is worth the contempt less to the engine: a large one makes it take a loss rather than
// the draw, a negative one makes it take the draw rather than a win.
TEST(NboardExactTest, WeighsProvedDrawsByTheContempt) {
  bool avoided = false;
  bool taken = false;
  for (const Position& position : testing::RandomPositions(300, 8, 7)) {
    if (avoided && taken) break;
    const std::vector<std::pair<int, int>> values = ExactValues(position);
    if (values.size() < 2) continue;
    // Positions with one drawing move only, and one best move beside it, so that each choice is one move.
    std::string drawn;
    int draws = 0;
    for (const auto& [value, cell] : values) {
      if (value == 0) {
        drawn = MoveName(cell);
        ++draws;
      }
    }
    const auto bestAfter = [&](std::size_t i) {
      return i + 1 == values.size() || values[i].first > values[i + 1].first;
    };
    if (draws != 1) continue;
    if (!avoided && values[0].first == 0 && bestAfter(1)) {
      avoided = true;
      EXPECT_EQ(GoWithContempt(position, 0), drawn);
      EXPECT_EQ(GoWithContempt(position, 6400), MoveName(values[1].second));
    }
    if (!taken && values[0].first > 0 && bestAfter(0)) {
      taken = true;
      EXPECT_EQ(GoWithContempt(position, 0), MoveName(values[0].second));
      EXPECT_EQ(GoWithContempt(position, -6400), drawn);
    }
  }
  EXPECT_TRUE(avoided && taken) << "no position with a draw beside a loss and one beside a win";
}

TEST_F(NboardTest, MoveAfterAPassTheGuiLeftOut) {
  Send(SetGame(kPassCells, '*', ""));
  EXPECT_EQ(Send("move c1"), "");
  ASSERT_EQ(session_.States().size(), 3u);
  EXPECT_TRUE(GameOver(session_.States().back()));
}

struct ErrorCase {
  std::string name;
  std::string line;
  std::string status;  // a part of the status line
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.name;
}

class NboardErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// A bad line gets one status line, changes nothing, and the session answers the next commands.
TEST_P(NboardErrorTest, AnswersWithAStatusAndGoesOn) {
  NboardSession session(1);
  std::ostringstream ignored;
  session.HandleLine("set depth 1", false, ignored);
  session.HandleLine(SetGame(kStartCells, '*', "B[F5]"), false, ignored);
  const std::vector<GameState> before = session.States();
  std::ostringstream out;
  session.HandleLine(GetParam().line, false, out);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 1u) << out.str();
  EXPECT_EQ(lines[0].rfind("status ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().status), std::string::npos) << lines[0];
  EXPECT_EQ(session.States(), before);
  std::ostringstream after;
  session.HandleLine("move F6", false, after);
  session.HandleLine("ping 3", false, after);
  EXPECT_EQ(after.str(), "pong 3\n");
  EXPECT_EQ(session.States().size(), before.size() + 1);
  EXPECT_EQ(session.Depth(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NboardErrorTest,
    ::testing::Values(ErrorCase{"MalformedGame", "set game (;GM[Othello]BO[8 ---];)", "set game: BO[8 ---]"},
                      ErrorCase{"UnendedGame", "set game (;GM[Othello]", "does not end"},
                      ErrorCase{"IllegalMoveInTheGame", SetGame(kStartCells, '*', "B[A1]"),
                                "a1 is not a legal move for Black"},
                      ErrorCase{"IllegalMove", "move a1", "move a1: a1 is not a legal move for White"},
                      ErrorCase{"PassWithAMove", "move PA", "White has a move and may not pass"},
                      ErrorCase{"NoSuchMove", "move Z9", "no such move"},
                      ErrorCase{"MoveWithoutAMove", "move", "move needs one move"},
                      ErrorCase{"UnknownCommand", "fly me to the moon", "unknown command fly"},
                      ErrorCase{"UnknownCommandOfControlBytes", "\x01\x02zap\x7f\xff",
                                "unknown command zap?"},
                      ErrorCase{"UnknownSetting", "set colour red", "unknown setting colour"},
                      ErrorCase{"DepthZero", "set depth 0", "set depth takes a number from 1 to 60"},
                      ErrorCase{"DepthTooDeep", "set depth 61", "from 1 to 60"},
                      ErrorCase{"DepthHuge", "set depth 99999999999999999999", "from 1 to 60"},
                      ErrorCase{"DepthNotANumber", "set depth deep", "from 1 to 60"},
                      ErrorCase{"ContemptTooLarge", "set contempt 6401", "set contempt takes"},
                      ErrorCase{"HintZero", "hint 0", "hint needs a number"},
                      ErrorCase{"HintNegative", "hint -2", "hint needs a number"},
                      ErrorCase{"PingWithoutANumber", "ping", "ping needs a number"},
                      ErrorCase{"PingOfLetters", "ping abc", "ping needs a number"}));

TEST_F(NboardTest, RefusesAnOverlongLine) {
  const std::string reply = Send(std::string(100, 'x'), true);
  EXPECT_EQ(reply, "status line too long (over " + std::to_string(kNboardLineCap) + " bytes), not read\n");
}

// Through the stream reader: an overlong line is cut and refused, and pong comes after the answers of
// every command before its ping.
TEST(NboardRunTest, AnswersInOrderAfterAnOverlongLine) {
  std::istringstream in(std::string(kNboardLineCap * 3, 'x') + "\nset depth 1\ngo\nhint 1\nping 5\n");
  std::ostringstream out;
  EXPECT_EQ(RunNboard("nboard 2", false, in, out, 1), 0);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "set myname Tavolen");
  EXPECT_EQ(lines[1].rfind("status line too long", 0), 0u);
  const auto go =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("===", 0) == 0; });
  const auto hint = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("search", 0) == 0; });
  EXPECT_LT(go, hint);
  EXPECT_NE(hint, lines.end());
  EXPECT_EQ(lines.back(), "pong 5");
}

struct ProtocolCase {
  std::string name;
  std::string input;
  std::string output;
};

void PrintTo(const ProtocolCase& c, std::ostream* out) {
  *out << c.name;
}

class ProtocolsTest : public ::testing::TestWithParam<ProtocolCase> {};

// The first line chooses the protocol, and is answered in it as any other line.
TEST_P(ProtocolsTest, AnswersInTheProtocolOfTheFirstLine) {
  std::istringstream in(GetParam().input);
  std::ostringstream out;
  EXPECT_EQ(RunProtocols(in, out, Level::Easy, 1), 0);
  EXPECT_EQ(out.str(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    FirstLines, ProtocolsTest,
    ::testing::Values(ProtocolCase{"Nboard", "nboard 2\r\nping 1\r\n", "set myname Tavolen\npong 1\n"},
                      ProtocolCase{"NboardAfterBlanks", "  nboard 2\nname\n",
                                   "set myname Tavolen\nstatus unknown command name\n"},
                      // The first line's move stays played: c3 is legal for White after d3, d3 no more.
                      ProtocolCase{"GtpKeepsTheFirstLinesMove",
                                   "play black d3\nplay white c3\nplay black d3\n",
                                   "= \n\n= \n\n? illegal move\n\n"},
                      ProtocolCase{"GtpWithAnId", "1 name\n2 quit\n3 name\n", "=1 Tavolen\n\n=2 \n\n"},
                      ProtocolCase{"GtpOverlongFirstLine", std::string(kGtpLineCap + 1, 'x') + "\nname\n",
                                   "? line too long\n\n= Tavolen\n\n"},
                      ProtocolCase{"NoInput", "", ""}));

}  // namespace
}  // namespace tavolen::engine::cli
