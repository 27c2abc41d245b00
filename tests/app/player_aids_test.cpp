// The player's aids frame by frame on the headless platform: undo and redo, the computer's level, the
// help panel, a new game, the record, the hint and the analysis, and that in "Net Battle" none acts.
#include "app/player_aids.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../engine/stand_in_player.h"
#include "app/aid_keys.h"
#include "app/engine_opponent.h"
#include "app/game_record.h"
#include "board_screen_fixture.h"
#include "platform/log.h"
#include "rules/computer.h"

namespace tavolen::testing {
namespace {

using namespace std::chrono_literals;

// Drives the board screen one frame at a time: a test sets the modes or the board, holds keys or a
// cell, runs a frame and then compares the global board and match, or the view from AidsShown().
// Time comes from two counters the tests own, so the random player, the notices and the file names
// don't depend on the real clock. Engine searches are answered by player_, which a test can hold
// back to keep the computer thinking. Undo and redo run as a table of cases, while records get a
// scratch folder and hint values are checked against a full search.
std::int64_t fakeSeconds = 0;
// Gives 1 on the first call after SetUp and one more on each later call, so what the computer's
// side takes from its clock is the same in each run of a test, whichever tests ran before it.
std::int64_t TickingClock() {
  return ++fakeSeconds;
}

// Stands still until a test adds to it, so frames take no time as far as the aids can tell. The
// notice's expiry and the record's file name are both checked against it.
std::chrono::system_clock::time_point fakeNow;
std::chrono::system_clock::time_point FakeNow() {
  return fakeNow;
}

// A snapshot by value of what undo has to restore. The turn counter starts at 2 and goes up by one
// for a move and for a pass alike; even counts are Black's turns and odd ones White's.
struct Expected {
  Board board;
  int turnCounter = 2;
  CellPosition lastMove;
};

class PlayerAidsTest : public BoardScreenTest {
 protected:
  // The counter goes back to zero and the clocks and the engine's player are put in place before
  // the first frame, so no frame runs with the real ones.
  void SetUp() override {
    BoardScreenTest::SetUp();
    fakeSeconds = 0;
    SetComputerClock(TickingClock);
    SetEngineStandIn(player_.Chooser());
    fakeNow = std::chrono::system_clock::now();
    SetAidsClock(FakeNow);
  }
  // The engine's opponent and the aids are stopped first, while player_ and the clocks are still
  // in place. The chooser has to be taken out here because player_ is destroyed with the fixture,
  // right after this.
  void TearDown() override {
    StopEngineOpponent();
    ResetAids();
    SetEngineStandIn(nullptr);
    SetComputerClock(nullptr);
    SetAidsClock(nullptr);
  }

  // A failed ASSERT leaves this function but not the test that called it, so a test runs on after
  // a bad frame and is still reported as failed.
  static void Frame() { ASSERT_EQ(RunFrame(), 1); }

  // Holds the keys for one frame, then lets them go.
  static void Press(std::initializer_list<int> keys) {
    // The whole chord is down before the frame runs, so Ctrl and the letter are seen together and
    // the order in the list doesn't matter.
    for (const int key : keys) HoldKey(key);
    Frame();
    for (const int key : keys) HoldKey(key, false);
  }
  // Presses the keys and lets one frame go by without them, so that the next press counts again.
  static void Tap(std::initializer_list<int> keys) {
    Press(keys);
    Frame();
  }

  // Plays a move by a click on the cell, for one frame.
  static void Click(int column, int row) {
    HoldCell(column, row);
    Frame();
    Release();
  }

  // Result: the first (or last) legal cell of the side to move in the scan order.
  static CellPosition LegalCell(bool last = false) {
    // Column -1 means that no legal cell was found; callers must check it before they use the
    // cell.
    CellPosition found{-1, -1};
    for (int column = 0; column < kBoardSide; ++column) {
      for (int row = 0; row < kBoardSide; ++row) {
        if (board.At(column, row) != Empty || IsLegalMove(column, row, match.TurnCounter) == 0) continue;
        // Without last only the first hit is stored; with it each hit overwrites the one before.
        // Columns are scanned from the left and rows from the top, so at the start Black's first
        // cell is (2, 3), c4, and the last is (5, 4), f5.
        if (found.column < 0 || last) found = CellPosition{column, row};
      }
    }
    return found;
  }
  static void ClickLegal(bool last = false) {
    const CellPosition cell = LegalCell(last);
    ASSERT_GE(cell.column, 0) << "the side to move has a move";
    Click(cell.column, cell.row);
  }

  // Runs frames until done holds (at most 20 s), as the game polls its helpers once a frame. Result:
  // done() then.
  static bool FramesUntil(const std::function<bool()>& done) {
    // The limit uses the real steady clock, since fakeNow doesn't move by itself and would never
    // reach a deadline. The short sleep in the loop leaves time to the threads being waited for.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      if (RunFrame() != 1) return false;
      std::this_thread::sleep_for(1ms);
    }
    // Asked once more after the loop, so a condition that came true in the last frame before the
    // deadline still counts.
    return done();
  }

  static Expected Now() { return Expected{board, match.TurnCounter, match.LastMove}; }

  static void ExpectPosition(const Expected& expected) {
    EXPECT_EQ(board.cells, expected.board.cells);
    EXPECT_EQ(match.TurnCounter, expected.turnCounter);
    EXPECT_EQ(match.LastMove.column, expected.lastMove.column);
    EXPECT_EQ(match.LastMove.row, expected.lastMove.row);
  }

  // Against the computer, which plays colour.
  static void AgainstComputer(CellState colour) {
    modes.ComEnabled = 1;
    modes.ComColor = colour;
  }

  // Black's only move is (2, 0); White must pass after it and Black then has moves again.
  static void PositionBeforeAPass() {
    // Black at (2, 0) turns (1, 0), which leaves Black on (0, 0) to (2, 0) and White on (2, 1) and
    // (4, 0). White then has no line that closes on a black disc, while Black can take (2, 1) from
    // (2, 2) or (3, 2). The counter goes 2, 3 for the move and 4 for the pass.
    Position({{0, 0, Black}, {1, 0, White}, {2, 1, White}, {4, 0, White}});
  }

  // Answers the engine's searches at once unless a test calls Open(false), which holds them until
  // Open().
  StandInPlayer player_{true};
};

constexpr int kBackSpace = keys::kBackSpace;
constexpr int kControl = keys::kLeftControl;
constexpr int kShift = keys::kLeftShift;

// Each case plays a little and presses keys; the position it returns is the one the board must show.
struct UndoCase {
  const char* name;
  // Runs inside the test's body, so its own EXPECTs count for the case. It takes the base fixture
  // because UndoTest is declared further down.
  std::function<Expected(PlayerAidsTest&)> play;
};

// GoogleTest finds this by the argument's type and prints the case's name in messages; without it
// the struct would be shown as raw bytes.
void PrintTo(const UndoCase& c, std::ostream* out) {
  *out << c.name;
}

// The cases are lambdas outside the class and can't reach protected members, so the helpers they
// call are made public here. Any new helper used in a case needs its own using line.
class UndoTest : public PlayerAidsTest, public ::testing::WithParamInterface<UndoCase> {
 public:
  using PlayerAidsTest::AgainstComputer;
  using PlayerAidsTest::ClickLegal;
  using PlayerAidsTest::Frame;
  using PlayerAidsTest::Now;
  using PlayerAidsTest::PositionBeforeAPass;
  using PlayerAidsTest::Tap;
  StandInPlayer& Player() { return player_; }
};

TEST_P(UndoTest, LeavesThePositionOnTheBoardTheTurnAndTheMarker) {
  const Expected expected = GetParam().play(*this);
  ExpectPosition(expected);
  Frame();  // and the game goes on from there: nothing of the undone line comes back by itself
  ExpectPosition(expected);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoTest,
    ::testing::Values(UndoCase{"TwoPeopleAfterAPass",
                               [](PlayerAidsTest&) {
                                 UndoTest::PositionBeforeAPass();
                                 const Expected before = UndoTest::Now();
                                 UndoTest::ClickLegal();
                                 UndoTest::Frame();  // White passes
                                 // 2 at the start, 3 after Black's move, 4 after White's pass. One
                                 // press must then go from 4 straight back to 2, as stopping at 3
                                 // would leave White to pass again.
                                 EXPECT_EQ(match.TurnCounter, 4);
                                 UndoTest::Tap({kBackSpace});
                                 return before;  // the pass goes with the move before it
                               }},
                      UndoCase{"AgainstTheComputerAfterItsPass",
                               [](PlayerAidsTest&) {
                                 UndoTest::AgainstComputer(White);
                                 UndoTest::PositionBeforeAPass();
                                 const Expected before = UndoTest::Now();
                                 UndoTest::ClickLegal();
                                 UndoTest::Frame();  // the computer passes
                                 UndoTest::Tap({kControl, keys::kZ});
                                 return before;
                               }},
                      UndoCase{"AtTheStart",
                               [](PlayerAidsTest&) {
                                 // With no move played, neither undo nor redo has anything to work
                                 // on, and both presses must leave the position as it is.
                                 const Expected start = UndoTest::Now();
                                 UndoTest::Tap({kBackSpace});
                                 UndoTest::Tap({kControl, keys::kY});
                                 return start;
                               }},
                      UndoCase{"TwoPeopleOneMoveAtATimeToTheStartAtMost",
                               [](PlayerAidsTest&) {
                                 const Expected start = UndoTest::Now();
                                 UndoTest::ClickLegal();
                                 const Expected afterOne = UndoTest::Now();
                                 UndoTest::ClickLegal();
                                 // Between two people each press takes back one move: 4 to 3, then
                                 // 3 to 2. The third press finds an empty history and must not go
                                 // below the start.
                                 UndoTest::Tap({kBackSpace});
                                 EXPECT_EQ(board.cells, afterOne.board.cells);
                                 EXPECT_EQ(match.TurnCounter, 3);
                                 UndoTest::Tap({kBackSpace});
                                 UndoTest::Tap({kBackSpace});
                                 return start;
                               }},
                      UndoCase{"InAGameTheComputerOpened",
                               [](PlayerAidsTest&) {
                                 UndoTest::AgainstComputer(Black);
                                 UndoTest::Frame();
                                 UndoTest::Frame();  // its first move
                                 const Expected opened = UndoTest::Now();
                                 // The computer's opening move takes the counter to 3, the
                                 // person's move to 4 and the reply to 5. The first undo goes back
                                 // to 3, where the person is to move; going on to 2 would only
                                 // make the computer open again.
                                 EXPECT_EQ(opened.turnCounter, 3);
                                 UndoTest::ClickLegal();
                                 UndoTest::Frame();  // its reply
                                 EXPECT_EQ(match.TurnCounter, 5);
                                 UndoTest::Tap({kBackSpace});
                                 UndoTest::Tap(
                                     {kBackSpace});  // no move of the person's before: nothing to take back
                                 return opened;
                               }},
                      UndoCase{"DuringTheComputersSearch",
                               [](PlayerAidsTest& test) {
                                 UndoTest::AgainstComputer(White);
                                 StandInPlayer& player = static_cast<UndoTest&>(test).Player();
                                 // Closed before the engine starts, so the search can't finish
                                 // before the undo. The computer has not replied yet, so the press
                                 // takes back the person's move alone, from 3 to 2.
                                 player.Open(false);
                                 StartEngineOpponent(engine::Level::Hard);
                                 const Expected start = UndoTest::Now();
                                 UndoTest::ClickLegal();
                                 // Waits until a search has really begun; an undo before that
                                 // would not show that a running search gets stopped.
                                 EXPECT_TRUE(player.AwaitSearches(1));
                                 UndoTest::Tap({kBackSpace});
                                 const auto deadline = std::chrono::steady_clock::now() + 10s;
                                 // No frame runs in this loop: the stop must have been requested
                                 // by the undo's own frames, and the search needs only time to
                                 // notice it.
                                 while (!player.SawStop() && std::chrono::steady_clock::now() < deadline) {
                                   std::this_thread::sleep_for(100us);
                                 }
                                 EXPECT_TRUE(player.SawStop()) << "the search was stopped";
                                 // Lets the held search finish, then runs a frame in which a late
                                 // answer could be taken up. The board must still show the start
                                 // position.
                                 player.Open();
                                 UndoTest::Frame();
                                 return start;
                               }},
                      UndoCase{"RedoCutOffByANewMove",
                               [](PlayerAidsTest&) {
                                 UndoTest::ClickLegal();
                                 UndoTest::ClickLegal();
                                 UndoTest::Tap({kBackSpace});
                                 // After c4 White's first legal cell is c3 and its last is e3, so
                                 // this is a different line from the one taken back. Redo must not
                                 // put c3 on top of it.
                                 UndoTest::ClickLegal(true);  // another move than the one taken back
                                 const Expected played = UndoTest::Now();
                                 UndoTest::Tap({kControl, keys::kY});
                                 EXPECT_EQ(AidsMoves().Redoable(), 0);
                                 return played;
                               }},
                      UndoCase{"RedoBringsBackThePersonsMoveAndTheComputersReply",
                               [](PlayerAidsTest&) {
                                 UndoTest::AgainstComputer(White);
                                 UndoTest::ClickLegal();
                                 UndoTest::Frame();  // its reply
                                 UndoTest::ClickLegal();
                                 UndoTest::Frame();  // its reply
                                 const Expected replied = UndoTest::Now();
                                 // Two rounds of move and reply take the counter from 2 to 6, and
                                 // one undo takes a whole round back to 4. Ctrl+Shift+Z must redo
                                 // to 6; read as a plain Ctrl+Z it would undo to 2.
                                 EXPECT_EQ(replied.turnCounter, 6);
                                 UndoTest::Tap({kBackSpace});
                                 EXPECT_EQ(match.TurnCounter, 4);
                                 UndoTest::Tap({kControl, kShift, keys::kZ});
                                 return replied;
                               }},
                      UndoCase{"AfterALevelChange",
                               [](PlayerAidsTest&) {
                                 UndoTest::AgainstComputer(White);
                                 const Expected start = UndoTest::Now();
                                 UndoTest::ClickLegal();
                                 UndoTest::Frame();  // the random player's reply
                                 // The reply was played by the random player and the undo comes
                                 // with the engine in charge, so the history has to survive the
                                 // change of opponent.
                                 UndoTest::Tap({keys::kL});
                                 EXPECT_EQ(EngineOpponentActive(), 1);
                                 UndoTest::Tap({kBackSpace});
                                 return start;
                               }}),
    [](const ::testing::TestParamInfo<UndoCase>& param) { return std::string(param.param.name); });

TEST_F(PlayerAidsTest, LevelKeysGoRoundTheLevelsAndTheNoticeNamesTheNewOneForTwoSeconds) {
  AgainstComputer(White);
  Tap({keys::kL});
  // Preset to a level other than the expected one, so a call that leaves it untouched can't pass
  // the check.
  engine::Level level = engine::Level::Expert;
  ASSERT_EQ(EngineOpponentLevel(&level), 1);
  EXPECT_EQ(level, engine::Level::Easy);
  EXPECT_STREQ(AidsShown().notice, "COM: easy");
  EXPECT_STREQ(AidsShown().levelName, "easy");
  // 1.9 s after the press the notice must still be there; the next step makes it 2.1 s and it must
  // be gone. The level's name stays in the view after that.
  fakeNow += 1900ms;
  Frame();
  EXPECT_STREQ(AidsShown().notice, "COM: easy");
  fakeNow += 200ms;
  Frame();
  EXPECT_STREQ(AidsShown().notice, "");
  // The ring is random, easy, medium, hard, expert and random again. Shift steps backwards, so
  // from easy it reaches random, and from random it wraps to expert.
  Tap({kShift, keys::kL});
  EXPECT_EQ(EngineOpponentActive(), 0) << "random: no engine";
  EXPECT_STREQ(AidsShown().levelName, "random");
  Tap({keys::kRightShift, keys::kL});
  ASSERT_EQ(EngineOpponentLevel(&level), 1);
  EXPECT_EQ(level, engine::Level::Expert);
  Tap({keys::kL});
  EXPECT_EQ(EngineOpponentActive(), 0) << "after expert comes random again";
}

TEST_F(PlayerAidsTest, AKeyHeldDownCountsOnceAndZWithoutCtrlTakesNothingBack) {
  AgainstComputer(White);
  HoldKey(keys::kL);
  Frame();
  Frame();
  Frame();
  HoldKey(keys::kL, false);
  EXPECT_STREQ(AidsShown().levelName, "easy") << "one step for one press";
  ClickLegal();
  // With a level chosen the reply comes from a search that may take several frames, so the test
  // waits for the counter instead of counting frames.
  ASSERT_TRUE(FramesUntil([] { return match.TurnCounter == 4; }));  // the computer's reply
  ClickLegal();
  ASSERT_TRUE(FramesUntil([] { return match.TurnCounter == 6; }));
  Tap({keys::kZ});
  EXPECT_EQ(match.TurnCounter, 6);
  Tap({kShift, keys::kZ});
  EXPECT_EQ(match.TurnCounter, 6);
  HoldKey(kBackSpace);
  Frame();
  Frame();
  HoldKey(kBackSpace, false);
  EXPECT_EQ(match.TurnCounter, 4) << "one undo for one press";
  Tap({keys::kRightControl, keys::kY});
  EXPECT_EQ(match.TurnCounter, 6);
}

TEST_F(PlayerAidsTest, TheLevelGivenAtTheStartIsTheFirst) {
  AgainstComputer(White);
  // Started before the first frame, so the aids must pick up a level they didn't set themselves. L
  // then goes on from medium to hard and not from random to easy.
  StartEngineOpponent(engine::Level::Medium);
  Frame();
  EXPECT_STREQ(AidsShown().levelName, "medium");
  Tap({keys::kL});
  engine::Level level = engine::Level::Easy;
  ASSERT_EQ(EngineOpponentLevel(&level), 1);
  EXPECT_EQ(level, engine::Level::Hard);
}

TEST_F(PlayerAidsTest, TheRandomPlayerChosenOnTheEnginesTurnMovesAndTheClickIsOpenAgain) {
  AgainstComputer(White);
  // The engine can't answer, so the counter stays at 3 until the random player takes over the turn
  // and brings it to 4.
  player_.Open(false);
  StartEngineOpponent(engine::Level::Hard);
  ClickLegal();
  // Both Shift keys are down with L, and this still counts as one step. Three steps lead from hard
  // over medium and easy to random.
  Tap({kShift, keys::kL, keys::kRightShift});  // hard to medium
  Tap({kShift, keys::kL});
  Tap({kShift, keys::kL});  // random
  EXPECT_EQ(EngineOpponentActive(), 0);
  EXPECT_EQ(match.TurnCounter, 4) << "the random player has answered";
  ClickLegal();
  EXPECT_EQ(match.TurnCounter, 5) << "the person's click plays";
}

TEST_F(PlayerAidsTest, TheLevelKeyDoesNothingBetweenTwoPeople) {
  Tap({keys::kL});
  EXPECT_EQ(EngineOpponentActive(), 0);
  EXPECT_STREQ(AidsShown().notice, "");
  EXPECT_STREQ(AidsShown().levelName, "");
}

TEST_F(PlayerAidsTest, TheHelpPanelClosesOnAnyKeyOrClickAndThatClickPlacesNoDisc) {
  Tap({keys::kF1});
  EXPECT_TRUE(AidsShown().helpOpen);
  Tap({0x10});  // Q
  EXPECT_FALSE(AidsShown().helpOpen);
  Tap({keys::kF1});
  ASSERT_TRUE(AidsShown().helpOpen);
  // A legal cell for Black at the start, so an empty cell afterwards can be put down to the panel.
  // The press that closed it must stay without effect for as long as the button is held; it takes
  // a release and a new press to play.
  HoldCell(2, 3);
  Frame();
  EXPECT_FALSE(AidsShown().helpOpen);
  Frame();  // still held
  EXPECT_EQ(board.At(2, 3), Empty);
  EXPECT_EQ(match.TurnCounter, 2);
  Release();
  Frame();
  Click(2, 3);
  EXPECT_EQ(board.At(2, 3), Black) << "a later click plays";
}

TEST_F(PlayerAidsTest, NewGameAsksAndYesStartsFromTheStartPosition) {
  const Expected start = Now();
  ClickLegal();
  const Expected played = Now();
  // No answer has been set, so the box gets No and the game must stay as it was. The second press
  // is answered with Yes and also covers the right Ctrl key.
  Tap({kControl, keys::kN});
  EXPECT_EQ(QuestionTexts(), std::vector<std::string>{"新しいゲームを始めますか？"});
  EXPECT_STREQ(headless::Questions().back().caption.data(), "確認");
  ExpectPosition(played);  // No
  Answer("新しいゲームを始めますか？", platform::kIdYes);
  Tap({keys::kRightControl, keys::kN});
  ExpectPosition(start);
  EXPECT_EQ(AidsMoves().Played(), 0);
}

TEST_F(PlayerAidsTest, NewGameAgainstTheComputerAsBlackLetsItOpenAtOnce) {
  AgainstComputer(Black);
  Frame();
  Frame();
  ClickLegal();
  Frame();
  Answer("新しいゲームを始めますか？", platform::kIdYes);
  // Press and not Tap: the checks below are about the state after exactly one frame, and Tap's
  // second frame would already have noted the opening move.
  Press({kControl, keys::kN});
  EXPECT_EQ(match.TurnCounter, 3) << "its opening move in the frame of the new game";
  EXPECT_EQ(AidsMoves().Played(), 0) << "noted at the next frame";
  Frame();
  EXPECT_EQ(AidsMoves().Played(), 1);
}

// A working directory of its own for the records, the old one back afterwards.
class RecordTest : public PlayerAidsTest {
 protected:
  // Records are written under a bare file name, so they land in the working directory. That
  // directory belongs to the whole process, so the old one is remembered before the change.
  void SetUp() override {
    PlayerAidsTest::SetUp();
    previous_ = std::filesystem::current_path();
    folder_ =
        std::filesystem::temp_directory_path() /
        ("tavolen-record-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  // Leaves the folder before removing it, as some systems refuse to delete a process's current
  // directory.
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
    PlayerAidsTest::TearDown();
  }

  static std::string FileNameAt(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    char name[64];
    // Local time down to the second; the name has 27 characters, well within the buffer.
    std::strftime(name, sizeof name, "tavolen-%Y%m%d-%H%M%S.txt", std::localtime(&seconds));
    return name;
  }

  static std::string Read(const std::string& name) {
    // Opened as binary so that line ends are compared as they were written. A missing file gives
    // an empty text, which then fails the searches for the header lines.
    std::ifstream file(name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST_F(RecordTest, SIsSavedAsTheTranscriptWithTheDateModeAndPlayers) {
  AgainstComputer(White);
  Click(2, 3);  // c4
  Frame();      // the random player's reply
  // The random player's choice isn't fixed by the test, so the expected transcript is built from
  // it: a reply at column 2, row 2 gives "c4c3".
  const CellPosition reply = match.LastMove;
  Tap({keys::kS});
  const std::string name = FileNameAt(fakeNow);
  const std::string record = Read(name);
  char moves[8];
  std::snprintf(moves, sizeof moves, "c4%c%c\n", 'a' + reply.column, '1' + reply.row);
  EXPECT_NE(record.find("# mode: HUMAN VS COM\n"), std::string::npos) << record;
  EXPECT_NE(record.find("# black: person\n# white: computer (random)\n"), std::string::npos) << record;
  EXPECT_EQ(record.find("# result"), std::string::npos) << "the game goes on";
  // The search starts before the final newline, so it finds the one that ends the line above, and
  // the rest from there is the line of moves.
  EXPECT_EQ(record.substr(record.rfind('\n', record.size() - 2) + 1), moves);
  EXPECT_STREQ(AidsShown().notice, name.c_str());
  EXPECT_NE(std::string(platform::LogContents()).find(name), std::string::npos);
}

TEST_F(RecordTest, CtrlSSavesTheMovesUpToTheUndoneOnesWithTheLevel) {
  AgainstComputer(Black);
  StartEngineOpponent(engine::Level::Expert);  // its stand-in plays the first legal move: c4
  ASSERT_TRUE(FramesUntil([] { return match.TurnCounter == 3; }));
  ClickLegal();
  ASSERT_TRUE(FramesUntil([] { return match.TurnCounter == 5; }));
  // Takes back the person's move and the reply, from 5 to 3, so c4 is the one move still played
  // when the record is saved.
  Tap({kBackSpace});
  ASSERT_EQ(match.TurnCounter, 3);
  // The name must come from the time of saving, not from the time the game or the fixture started.
  fakeNow += 3s;
  Tap({kControl, keys::kS});
  const std::string record = Read(FileNameAt(fakeNow));
  EXPECT_NE(record.find("# mode: HUMAN VS COM\n# black: computer (expert)\n# white: person\n"),
            std::string::npos)
      << record;
  EXPECT_EQ(record.substr(record.size() - 3), "c4\n");
}

TEST_F(RecordTest, AFinishedGameHasItsResult) {
  Position({{0, 0, Black}, {1, 0, White}});
  Frame();
  Click(2, 0);  // Black takes White's last disc
  // The play-again box (No) ends the loop, as in the game: the record is written from what is there.
  MoveHistory history;
  // The history stores each move with the position before it, so that position is built by hand
  // here. The click turned (1, 0), which makes three black discs and no white one, and (2, 0) is
  // written as c1.
  Situation before;
  before.board.At(0, 0) = Black;
  before.board.At(1, 0) = White;
  history.Add(before, CellPosition{2, 0});
  RecordFacts facts;
  facts.mode = "HUMAN VS HUMAN";
  facts.black = facts.white = "person";
  facts.over = true;
  facts.blackDiscs = 3;
  char text[512];
  WriteRecord(facts, history, text, sizeof text);
  EXPECT_NE(std::string(text).find("# result: black 3, white 0, Black wins\nc1\n"), std::string::npos)
      << text;
  // Ties the hand-made history to the real game: replaying its move must give the board the click
  // left behind.
  const Situation after = After(history.Move(0));
  EXPECT_EQ(after.board.cells, board.cells) << "the move played again is the move the game played";
}

TEST_F(PlayerAidsTest, InANetworkMatchNoneOfTheKeysActs) {
  modes.NetRole = 1;  // the server: Black's moves come from the peer, none comes here
  Frame();
  // A copy, since later frames are compared with it. With no move coming from the peer the picture
  // has no reason to change, so any difference is the key's doing.
  const platform::DrawList quiet = headless::LastPresented();
  for (const int key : {keys::kF1, keys::kL, keys::kH, keys::kA, keys::kS, keys::kBackSpace}) {
    Press({key});
    EXPECT_TRUE(headless::LastPresented().SameAs(quiet)) << key;
    Frame();
  }
  Tap({kControl, keys::kN});
  EXPECT_TRUE(headless::Questions().empty());
  EXPECT_FALSE(AidsShown().helpOpen);
  // H and A were among the keys, so this shows that not even the analysis behind them was created.
  EXPECT_EQ(AnalystMade(), 0);
}

// Result: the final disc difference for the side to move with best play by both, by a plain search.
int ExactValue(int turn, bool passed = false) {
  // Lower than any real difference, which lies between -64 and 64, so it also tells that no legal
  // move was found.
  int best = -100;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const int column = cell / kBoardSide;
    const int row = cell % kBoardSide;
    if (board.At(column, row) != Empty || IsLegalMove(column, row, turn) == 0) continue;
    // The search plays on the game's global board, so each move is undone from this copy before
    // the next one is tried. ExecuteMove is followed by setting the disc on the cell itself.
    const Board kept = board;
    ExecuteMove(column, row, turn);
    board.At(column, row) = ColourOfTurn(turn);
    const int value = -ExactValue(turn + 1);
    board = kept;
    if (value > best) best = value;
  }
  if (best != -100) return best;
  // No move here but the last turn wasn't a pass: the other side goes on from the same board. A
  // second pass in a row ends the game, and the discs are counted.
  if (!passed) return -ExactValue(turn + 1, true);
  return CountDiscs(ColourOfTurn(turn)) - CountDiscs(OtherColour(ColourOfTurn(turn)));
}

// A late position of a few empty cells, Black to move with several moves of different values.
void LatePosition() {
  // The pattern fills the whole board, for example (1, 1) gives 8 % 7 = 1 and White, (1, 0) gives
  // 3 and Black. Then six cells are emptied, which keeps ExactValue to at most 720 orders of play.
  board = Board{};
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row)
      board.At(column, row) = (column * 3 + row * 5) % 7 < 3 ? White : Black;
  }
  // The first entry names std::pair so that the list's element type can be deduced; the bare
  // braces after it can't provide one.
  for (const auto& [column, row] : {std::pair{0, 0}, {7, 0}, {3, 4}, {5, 6}, {7, 7}, {0, 6}}) {
    board.At(column, row) = Empty;
  }
}

using AnalysisTest = PlayerAidsTest;

TEST_F(AnalysisTest, TheHintIsABestMoveWithItsExactValueUntilTheNextMove) {
  LatePosition();
  Frame();
  EXPECT_EQ(AnalystMade(), 0);
  Tap({keys::kH});
  EXPECT_EQ(AnalystMade(), 1);
  ASSERT_TRUE(FramesUntil([] { return AidsShown().hintShown; }));
  const AidsView& view = AidsShown();
  const int best = ExactValue(match.TurnCounter);
  // Several moves may share the best value, so the hint isn't compared with one fixed cell. It is
  // played on the board, its value is worked out from the reply, and the board is put back for the
  // real click.
  ASSERT_EQ(IsLegalMove(view.hintColumn, view.hintRow, match.TurnCounter), 1);
  const Board kept = board;
  ExecuteMove(view.hintColumn, view.hintRow, match.TurnCounter);
  board.At(view.hintColumn, view.hintRow) = ColourOfTurn(match.TurnCounter);
  EXPECT_EQ(-ExactValue(match.TurnCounter + 1), best) << "the hint's cell is a best move";
  board = kept;
  EXPECT_EQ(view.hintValue, best);
  EXPECT_TRUE(view.hintExact);
  Click(view.hintColumn, view.hintRow);
  Frame();
  EXPECT_FALSE(AidsShown().hintShown) << "gone after the move";
}

TEST_F(AnalysisTest, AnalysisValuesEveryMoveAndFollowsTheGameOnThePersonsTurnsOnly) {
  AgainstComputer(White);
  LatePosition();
  Frame();
  Tap({keys::kA});
  ASSERT_TRUE(FramesUntil([] { return AidsShown().values.complete; }));
  const AidsView& view = AidsShown();
  EXPECT_TRUE(view.analysisShown);
  int legal = 0;
  for (int cell = 0; cell < kCellCount; ++cell) {
    legal += board.cells[static_cast<unsigned>(cell)] == Empty &&
             IsLegalMove(cell / kBoardSide, cell % kBoardSide, match.TurnCounter) != 0;
  }
  // One entry for each legal move, with the best one first: its value must equal that of the
  // position.
  EXPECT_EQ(view.values.count, legal);
  EXPECT_EQ(view.values.move[0].value, ExactValue(match.TurnCounter));
  // Closed before the engine starts, so the computer's turn lasts long enough to see the analysis
  // hidden and its values cleared. After Open() it must come back without A being pressed again.
  player_.Open(false);
  StartEngineOpponent(engine::Level::Hard);  // the computer thinks as long as the test wants
  ClickLegal();
  Frame();
  EXPECT_FALSE(AidsShown().analysisShown) << "not on the computer's turn";
  EXPECT_EQ(AidsShown().values.count, 0);
  player_.Open();
  ASSERT_TRUE(FramesUntil([] { return AidsShown().analysisShown && AidsShown().values.complete; }))
      << "again on the person's turn";
  Tap({keys::kA});
  EXPECT_FALSE(AidsShown().analysisShown);
}

}  // namespace
}  // namespace tavolen::testing
