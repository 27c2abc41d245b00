/*
 * Runs the whole game through RunGame, from start-up to shutdown, on the headless platform and
 * checks the result, the order of the recorded kit calls and the number of presents. Start takes
 * options that make single steps fail. Where the start succeeds, a hook closes the window so that
 * RunGame comes to its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_state.h"
#include "menu_script.h"
#include "platform/headless/headless.h"
#include "platform/log.h"

namespace tavolen::testing {
namespace {

namespace headless = platform::headless;

// Kept in loading order, because the first test appends the paths one by one to the calls it
// expects.
const std::vector<std::string> kBoardPictures = {
    "./pictures/back.png", "./pictures/tree.png",   "./pictures/wt_s.png", "./pictures/bk_s.png",
    "./pictures/AI.png",   "./pictures/terget.png", "./pictures/wt.png",   "./pictures/bk.png",
    "./pictures/shadow.png"};

class StartUpTest : public ::testing::Test {
 protected:
  // Called by the tests themselves and not from SetUp, so that they can pass options. Key scripts
  // and hooks are put in after it.
  void Start(const headless::Options& options = {}) {
    headless::Reset(options);
    ResetGameState();
  }
};

TEST_F(StartUpTest, StartsInOrderAndShutsDownWithZero) {
  Start();
  ScriptKeys({{kEnter}, {kDown, kEnter}});
  // The keys choose the game of two people; this closes the window before a board frame is
  // presented.
  headless::GetHooks().pump = [] { headless::CloseWindow(); };
  EXPECT_EQ(RunGame(), 0);
  std::vector<std::string> expected = {"ChooseWindowedMode", "SetWindowTitle Tavolen", "StartKit",
                                       "SelectBackScreen",   "SetScreenMode 840x640",  "ShowMouseCursor"};
  for (const auto& path : kBoardPictures) expected.push_back("LoadPicture " + path);
  expected.emplace_back("LoadPicture ./pictures/title.png");
  expected.emplace_back("ShutdownKit");
  EXPECT_EQ(headless::KitCalls(), expected);
  EXPECT_EQ(board.At(3, 3), White) << "the board is reset during start-up";
  EXPECT_EQ(headless::PresentCount(), 2) << "the title and the mode menu; the match loop never ran";
}

// Only the Server asks the home router; the end of its match asks the helper to delete the forwarding
// before the wait for the client to go, and the shutdown waits for the helper (a bounded time) last.
TEST_F(StartUpTest, TheServersPortMappingEndsWithTheMatchBeforeTheKit) {
  Start();
  ScriptKeys({{kEnter}, {kUp, kEnter}, {kDown, kEnter}});
  // The closed window ends the Server's wait in place of Esc.
  headless::GetHooks().pump = [] { headless::CloseWindow(); };
  EXPECT_EQ(RunGame(), 0);
  const std::vector<std::string>& calls = headless::KitCalls();
  // The subtraction below needs at least four calls.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (std::vector<std::string>{"StartPortMapping 50091", "EndPortMapping", "FinishPortMapping",
                                      "ShutdownKit"}));
}

TEST_F(StartUpTest, FailedStartEndsWithMinusOneAndShowsNothing) {
  headless::Options options;
  options.startFails = true;
  Start(options);
  EXPECT_EQ(RunGame(), -1);
  // There is no ShutdownKit, as the kit didn't start.
  EXPECT_EQ(headless::KitCalls(), (std::vector<std::string>{"ChooseWindowedMode", "SetWindowTitle Tavolen", "StartKit"}));
  EXPECT_EQ(headless::PresentCount(), 0);
}

TEST_F(StartUpTest, BackScreenRefusedEndsWithMinusOneAndClosesTheWindow) {
  headless::Options options;
  options.backScreenFails = true;
  Start(options);
  EXPECT_EQ(RunGame(), -1);
  // Here the kit was already running, so it must be shut down in spite of the failure.
  EXPECT_EQ(headless::KitCalls().back(), "ShutdownKit");
  EXPECT_EQ(headless::PresentCount(), 0);
}

TEST_F(StartUpTest, MissingPicturesAreLoggedAndTheGamePlaysWithoutThem) {
  headless::Options options;
  options.missingPictures = kBoardPictures;
  options.missingPictures.push_back("./pictures/title.png");
  Start(options);
  ScriptKeys({{kEnter}, {kDown, kEnter}});
  int boardFrames = 0;
  headless::GetHooks().afterPresent = [&boardFrames](int frame) {
    // Frames are counted from 1, so the third is the board's first. It must hold no Picture call,
    // and closing the window after it makes this the one board frame.
    if (frame < 3) return;  // the title and the mode menu
    ++boardFrames;
    const platform::DrawList& drawn = headless::LastPresented();
    for (int i = 0; i < drawn.Count(); ++i) EXPECT_NE(drawn[i].kind, platform::DrawKind::Picture);
    headless::CloseWindow();
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(boardFrames, 1);
  const std::string log = platform::LogContents();
  for (const auto& path : options.missingPictures) {
    EXPECT_NE(log.find("グラフィックファイル " + path + " がありません"), std::string::npos) << path;
  }
}

}  // namespace
}  // namespace tavolen::testing
