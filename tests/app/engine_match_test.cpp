// The match against the computer at an engine level, frame by frame on the headless platform. A
// stand-in takes the level's player's place, so that each search lasts as long as the test wants.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/engine_opponent.h"
#include "board_screen_fixture.h"
#include "menu_script.h"
#include "platform/log.h"
#include "rules/candidates.h"
#include "../engine/stand_in_player.h"

namespace tavolen::testing {
namespace {

class EngineMatchTest : public BoardScreenTest {
 protected:
  void SetUp() override {
    BoardScreenTest::SetUp();
    modes.ComEnabled = 1;
    SetEngineStandIn(player_.Chooser());
    StartEngineOpponent(engine::Level::Hard);
  }
  void TearDown() override {
    StopEngineOpponent();
    SetEngineStandIn(nullptr);
  }

  // Waits (at most 10 s) until the engine has a move ready: it wakes the pump when it has.
  void AwaitAnswer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (headless::WakeCount() == wakes_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_NE(headless::WakeCount(), wakes_) << "the engine never answered";
    wakes_ = headless::WakeCount();
  }

  // The person plays Black's opening move (2, 3) against the computer as White. Result: 1 when played.
  int PlayOpeningMove() {
    modes.ComColor = White;
    HoldCell(2, 3);
    const int goesOn = RunFrame();
    Release();
    return goesOn == 1 && board.At(2, 3) == Black && match.TurnCounter == 3;
  }

  static bool LastMoveIs(int column, int row) {
    return match.LastMove.column == column && match.LastMove.row == row;
  }

  StandInPlayer player_;
  int wakes_ = headless::WakeCount();
};

TEST_F(EngineMatchTest, FramesGoOnWhileItThinksAndItsMoveComesInTheFirstFrameAfterTheAnswer) {
  ASSERT_EQ(PlayOpeningMove(), 1);
  ASSERT_TRUE(player_.AwaitSearches(1)) << "asked in the frame of the person's move";
  const Board thinking = board;
  const int whiteDisc = headless::PictureHandle("./pictures/wt.png");
  for (int frame = 0; frame < 5; ++frame) {
    const int presents = headless::PresentCount();
    ASSERT_EQ(RunFrame(), 1);
    EXPECT_EQ(headless::PresentCount(), presents + 1);
    EXPECT_EQ(PicturesOf(whiteDisc), 1) << "the board screen is drawn while it thinks";
    EXPECT_EQ(board.cells, thinking.cells);
  }
  player_.Open();
  AwaitAnswer();
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 4);
  const engine::Move expected = FirstLegalMove(thinking.cells, White);
  EXPECT_TRUE(LastMoveIs(expected.column, expected.row));
  EXPECT_EQ(board.At(expected.column, expected.row), White);
  const int marker = headless::PictureHandle("./pictures/terget.png");
  EXPECT_EQ(PicturesAt(marker, screen::CellX(expected.column), screen::DiscY(expected.row)), 1)
      << "drawn with the marker in the frame it is played";
  EXPECT_EQ(player_.Searches(), 1) << "one search for one position";
}

TEST_F(EngineMatchTest, NeverMovesInTheFrameOfThePersonsMoveEvenWhenTheAnswerIsQuick) {
  player_.Open();
  ASSERT_EQ(PlayOpeningMove(), 1);
  AwaitAnswer();
  EXPECT_EQ(match.TurnCounter, 3);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 4) << "the answer of a quick search comes one frame later, as the random player's";
}

TEST_F(EngineMatchTest, AsBlackItNeverMovesInTheFirstFrame) {
  modes.ComColor = Black;
  player_.Open();
  ASSERT_EQ(RunFrame(), 1);
  AwaitAnswer();
  EXPECT_EQ(match.TurnCounter, 2);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 3);
  EXPECT_TRUE(LastMoveIs(2, 3));
}

TEST_F(EngineMatchTest, AClickOnTheComputersTurnPlaysNothing) {
  ASSERT_EQ(PlayOpeningMove(), 1);
  HoldCell(2, 2);  // legal for White: a click would play the computer's move for it
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(board.At(2, 2), Empty);
  EXPECT_EQ(match.TurnCounter, 3);
  EXPECT_EQ(match.MouseX, 84 + 68 * 2) << "not read on the computer's turn";
}

TEST_F(EngineMatchTest, EscWhileItThinksAsksToQuitAndNoGoesOn) {
  ASSERT_EQ(PlayOpeningMove(), 1);
  HoldKey(platform::kKeyEscape);
  ASSERT_EQ(RunFrame(), 1);
  HoldKey(platform::kKeyEscape, false);
  ASSERT_EQ(QuestionTexts(), std::vector<std::string>{Quit()});
  EXPECT_EQ(match.TurnCounter, 3) << "the question came while the computer was thinking";
  player_.Open();
  AwaitAnswer();
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 4) << "after No the game goes on with the computer's move";
}

TEST_F(EngineMatchTest, AMoveForAnOldGameIsThrownAwayAfterANewGame) {
  // White, the person, takes Black's last disc: the game is over while the engine is asked for Black.
  modes.ComColor = Black;
  match.TurnCounter = 3;
  match.ComMayMove = 1;
  Position({{0, 0, White}, {1, 0, Black}});
  Answer(PlayAgain(), platform::kIdYes);
  player_.AnswerWith([](const engine::Cells& cells, int) {
    Board opening;
    opening.At(3, 3) = opening.At(4, 4) = White;
    opening.At(3, 4) = opening.At(4, 3) = Black;
    return cells == opening.cells ? engine::Move{5, 4} : engine::Move{2, 3};  // (2, 3) is legal there too
  });
  HoldCell(2, 0);
  ASSERT_EQ(RunFrame(), 1);
  Release();
  ASSERT_EQ(QuestionTexts(), std::vector<std::string>{PlayAgain()});
  ASSERT_EQ(match.TurnCounter, 2) << "a new game";
  player_.Open();
  AwaitAnswer();  // the old game's answer, (2, 3)
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 2) << "the old answer was not played";
  EXPECT_EQ(board.At(2, 3), Empty);
  AwaitAnswer();
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 3);
  EXPECT_TRUE(LastMoveIs(5, 4));
  EXPECT_EQ(player_.Searches(), 2);
}

TEST_F(EngineMatchTest, AnIllegalMoveIsNeverPlayed) {
  player_.Open();
  player_.AnswerWith([](const engine::Cells&, int) { return engine::Move{3, 3}; });  // occupied
  ASSERT_EQ(PlayOpeningMove(), 1);
  AwaitAnswer();
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 4) << "a legal move stands in for it";
  EXPECT_FALSE(LastMoveIs(3, 3));
  EXPECT_NE(std::string(platform::LogContents()).find("the engine's move (3, 3) is not legal here"),
            std::string::npos);
}

// Black cannot move and passes; White then plays (2, 0), its only legal cell: the person with a click,
// or the engine in the frame after its answer.
struct EnginePassCase {
  const char* name;
  CellState computer;
};

void PrintTo(const EnginePassCase& c, std::ostream* out) { *out << c.name; }

class EnginePassTest : public EngineMatchTest, public ::testing::WithParamInterface<EnginePassCase> {};

TEST_P(EnginePassTest, AfterThePassTheOtherSideMoves) {
  modes.ComColor = GetParam().computer;
  match.ComMayMove = 1;
  player_.Open();
  Position({{0, 0, White}, {1, 0, Black}, {7, 7, Black}});
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(QuestionTexts(), std::vector<std::string>{Pass()});
  EXPECT_EQ(match.TurnCounter, 3);
  if (GetParam().computer == Black) {
    AwaitAnswer();  // the engine's pass for Black, of no use any more
    HoldCell(2, 0);
  } else {
    ASSERT_EQ(RunFrame(), 1);  // the engine is asked for White
    AwaitAnswer();
  }
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(board.At(2, 0), White);
  EXPECT_EQ(match.TurnCounter, 4);
}

INSTANTIATE_TEST_SUITE_P(WhoPasses, EnginePassTest,
                         ::testing::Values(EnginePassCase{"ComputerPassesPersonMoves", Black},
                                           EnginePassCase{"PersonPassesComputerMoves", White}),
                         [](const ::testing::TestParamInfo<EnginePassCase>& p) {
                           return std::string(p.param.name);
                         });

// The whole program: the options' strength, the menus, a match whose window is closed while the
// engine thinks. The search is stopped, not waited for; nothing of the engine exists for other modes.
class EngineGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    ResetGameState();
    SetEngineStandIn(player_.Chooser());
  }
  void TearDown() override { SetEngineStandIn(nullptr); }

  StandInPlayer player_;  // its gate stays shut: only stop ends a search
};

TEST_F(EngineGameTest, ClosingTheWindowWhileItThinksStopsTheSearch) {
  ScriptKeys({{kEnter}, {kEnter}, {kEnter}});  // HUMAN VS COM, 先行
  int boardFrames = 0;
  headless::GetHooks().afterPresent = [&](int) {
    if (ColourOfTurn(match.TurnCounter) == Black && board.At(2, 3) == Empty) {
      headless::Input().mouseButtons = platform::kMouseLeft;  // plays (2, 3) in the next frame
      headless::Input().mouseX = 84 + 68 * 2;
      headless::Input().mouseY = 79 + 68 * 3;
    } else if (board.At(2, 3) == Black && ++boardFrames == 3) {
      EXPECT_TRUE(player_.AwaitSearches(1));  // the search under way when the window closes
      headless::CloseWindow();
    }
  };
  const ComputerStrength hard{true, true, engine::Level::Hard};
  EXPECT_EQ(RunGame(hard), 0);
  EXPECT_EQ(player_.Searches(), 1);
  EXPECT_TRUE(player_.SawStop());
  EXPECT_EQ(EngineOpponentActive(), 0);
  const std::string log = platform::LogContents();
  EXPECT_NE(log.find("computer: hard\n"), std::string::npos) << log;
  EXPECT_NE(log.find("the computer's search stopped and its thread ended in"), std::string::npos) << log;
}

TEST_F(EngineGameTest, TwoPeopleAtOneMouseMakeNoEngine) {
  ScriptKeys({{kEnter}, {kDown, kEnter}});  // HUMAN VS HUMAN
  int active = -1;
  headless::GetHooks().afterPresent = [&](int frame) {
    if (frame < 3) return;
    active = EngineOpponentActive();
    headless::CloseWindow();
  };
  EXPECT_EQ(RunGame(ComputerStrength{true, true, engine::Level::Expert}), 0);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(player_.Searches(), 0);
}

TEST_F(EngineGameTest, LogNamesAStrengthOnlyWhenOneWasGiven) {
  for (const bool named : {false, true}) {
    headless::Reset();
    ResetGameState();
    ScriptKeys({});
    EXPECT_EQ(RunGame(ComputerStrength{named, false, engine::Level::Easy}), 0);
    const std::string log = platform::LogContents();
    EXPECT_EQ(log.find("computer: random\n") != std::string::npos, named) << log;
    EXPECT_EQ(log.find("computer:"), named ? log.find("computer: random") : std::string::npos) << log;
  }
}

// A game against the level's real player: every move it plays is its own (none is replaced for being
// illegal), which holds only when the game and the engine read the board the same way.
TEST(EngineRealPlayerTest, AGameAgainstTheEasyLevelIsPlayedWithItsOwnLegalMoves) {
  headless::Reset();
  ResetGameState();
  ASSERT_EQ(StartUp(), 0);
  modes.ComEnabled = 1;
  modes.ComColor = White;
  StartEngineOpponent(engine::Level::Easy);
  headless::GetHooks().answer = [](const char*, const char*, platform::Buttons buttons) {
    return buttons == platform::Buttons::Ok ? platform::kIdOk : platform::kIdNo;  // one game
  };
  int computerMoves = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    headless::Input().mouseButtons = 0;
    const int turn = match.TurnCounter;
    const engine::Move mine = FirstLegalMove(board.cells, ColourOfTurn(turn));
    if (ColourOfTurn(turn) == Black && mine.column >= 0) {
      headless::Input().mouseButtons = platform::kMouseLeft;
      headless::Input().mouseX = 84 + 68 * mine.column;
      headless::Input().mouseY = 79 + 68 * mine.row;
    }
    if (RunFrame() == 0) break;
    const CellPosition last = match.LastMove;
    if (ColourOfTurn(turn) == White && match.TurnCounter != turn && board.At(last.column, last.row) == White) {
      ++computerMoves;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  StopEngineOpponent();
  EXPECT_EQ(match.KeepRunning, 0) << "the game came to its end";
  EXPECT_GT(computerMoves, 5);
  EXPECT_EQ(std::string(platform::LogContents()).find("not legal here"), std::string::npos);
}

}  // namespace
}  // namespace tavolen::testing
