/*
 * Runs the title screen and its menus on the headless platform with scripted keys and checks the
 * modes they set and the frames they present. ScriptKeys gives each wait for a key its set of held
 * keys, RunMenus calls TitleMenu until it returns 0, and a hook stores the presented frames in
 * frames_, from which the tests read texts, places and the cursor. The script must be in place
 * before RunMenus; when it runs out, the window is closed. The address lines shown to a waiting
 * server are also tested on their own, through FormatAddressLines.
 */
#include "app/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/address_lines.h"
#include "app/game.h"
#include "app/game_state.h"
#include "app/match_loop.h"
#include "menu_script.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/port_mapping.h"

namespace tavolen::testing {
namespace {

namespace headless = platform::headless;

class MenusTest : public ::testing::Test {
 protected:
  // The hook goes in last, after the reset and the start. It stores copies, because LastPresented
  // gives just the newest frame.
  void SetUp() override {
    headless::Reset();
    ResetGameState();
    ASSERT_EQ(StartUp(), 0);
    headless::GetHooks().afterPresent = [this](int) { frames_.push_back(headless::LastPresented()); };
  }

  // Runs the title screen until it reports the menus done. Result: the number of title passes.
  static int RunMenus() {
    // Starts at 1 to count the call that returns 0. With the keys A, none and Enter the result is
    // 3, as Enter leads through the menus within the third call.
    int passes = 1;
    while (TitleMenu() != 0) ++passes;
    return passes;
  }

  // Result: the y of "→" in a presented frame, or -1 when it has none.
  static int CursorY(const platform::DrawList& frame) {
    // The y also tells the menus apart: the cursor stands at 300, 360 or 420 in the mode menu, at
    // 299 or 359 in the turn-order menu and at 301 or 361 in the role menu.
    for (int i = 0; i < frame.Count(); ++i) {
      if (frame[i].kind == platform::DrawKind::Text && std::string(frame[i].text) == "→") return frame[i].y;
    }
    return -1;
  }

  std::vector<platform::DrawList> frames_;
};

struct MenuCase {
  const char* name;
  std::vector<KeySet> keys;
  int comEnabled;
  // Black is also what the cases without a computer player expect.
  CellState comColor;
  // 0 without a net battle, 1 for the server, 2 for the client.
  int netRole;
  std::vector<int> cursors;  // "→" y of every menu frame presented, in order
};

void PrintTo(const MenuCase& c, std::ostream* out) {
  *out << c.name;
}

class MenuChoiceTest : public MenusTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuChoiceTest, KeysChooseTheMode) {
  const MenuCase& c = GetParam();
  ScriptKeys(c.keys);
  RunMenus();
  EXPECT_EQ(modes.ComEnabled, c.comEnabled);
  EXPECT_EQ(modes.ComColor, c.comColor);
  EXPECT_EQ(modes.NetRole, c.netRole);
  std::vector<int> cursors;
  for (const auto& frame : frames_) {
    // The title has no cursor, so its frames drop out of the comparison.
    if (CursorY(frame) != -1) cursors.push_back(CursorY(frame));
  }
  EXPECT_EQ(cursors, c.cursors);
  // Unless the window was closed, the board's first frame follows: the menus left the font at 16 for
  // the readout, and the counts are drawn at 32.
  if (platform::ProcessMessage() != 0) return;
  ASSERT_EQ(RunFrame(), 1);
  // The hook has stored the board's frame too, so the last one is no longer a menu.
  const platform::DrawList& boardFrame = frames_.back();
  std::vector<std::string> texts;
  for (int i = 0; i < boardFrame.Count(); ++i) {
    if (boardFrame[i].kind != platform::DrawKind::Text) continue;
    texts.push_back(std::string(boardFrame[i].text) + "@" + std::to_string(boardFrame[i].fontSize));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"座標[0,0]@16", "白[2]@32", "黒[2]@32"}));
}

// One set of keys is one step: the arrows move the cursor and Enter then chooses, with no frame
// between. So Down with Enter in the mode menu takes the second item while 300 is the one cursor
// seen, and with both arrows held Down counts. Up from the first item wraps to 420, and Down from
// 420 wraps to 300. In the turn-order menu the upper item makes the computer White and the lower
// one Black.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MenuChoiceTest,
    ::testing::Values(
        MenuCase{"ComputerMovesSecond", {{kEnter}, {kEnter}, {kDown}, {kEnter}}, 1, Black, 0, {300, 299, 359}},
        MenuCase{"ComputerMovesFirstAfterTitleRepeats",
                 {{kEscape}, {kLetterA}, {}, {kEnter}, {kEnter}, {kEnter}},
                 1,
                 White,
                 0,
                 {300, 299}},
        MenuCase{"EnterWithDownChoosesTheNextItem", {{kEnter}, {kEnter, kDown}}, 0, Black, 0, {300}},
        MenuCase{"DownWinsOverUp", {{kEnter}, {kUp, kDown, kEnter}}, 0, Black, 0, {300}},
        MenuCase{"UpWrapsToNetBattleAndClient", {{kEnter}, {kUp}, {kEnter}, {kEnter}}, 0, Black, 2,
                 {300, 420, 301}},
        MenuCase{"DownWrapsToTheFirstItem", {{kEnter}, {kDown}, {kDown}, {kDown}, {kEnter}, {kEnter}}, 1, White, 0,
                 {300, 360, 420, 300, 299}},
        MenuCase{"OtherKeysChangeNothingInAMenu", {{kEnter}, {kEscape}, {kLetterA}, {}, {kDown, kEnter}}, 0,
                 Black, 0, {300, 300, 300, 300}},
        MenuCase{"RoleMenuUpTwiceComesBack", {{kEnter}, {kUp, kEnter}, {kUp}, {kUp}, {kEnter}}, 0, Black, 2,
                 {300, 301, 361, 301}},
        MenuCase{"ServerWaitEndsWithEsc", {{kEnter}, {kUp, kEnter}, {kDown, kEnter, kEscape}}, 0, Black, 1,
                 {300, 301}},
        MenuCase{"TurnOrderBothArrowsSwap", {{kEnter}, {kEnter}, {kUp, kDown, kEnter}}, 1, Black, 0, {300, 299}},
        MenuCase{"WindowClosedOnTheTitle", {{kLetterA}}, 0, Black, 0, {}},
        MenuCase{"WindowClosedInTheModeMenu", {{kEnter}, {kDown}}, 0, Black, 0, {300, 360}}),
    [](const ::testing::TestParamInfo<MenuCase>& p) { return std::string(p.param.name); });

// Two sets without Enter make the title run three times. Loading or clearing in each of these
// passes would give 3 instead of 1.
TEST_F(MenusTest, TitleLoadsItsPictureOnceAndClearsOnceAfterEnter) {
  ScriptKeys({{kLetterA}, {}, {kEnter}, {kDown}, {kEnter}});
  EXPECT_EQ(RunMenus(), 3);
  int titleLoads = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& call : headless::KitCalls()) titleLoads += call == "LoadPicture ./pictures/title.png";
  EXPECT_EQ(titleLoads, 1);
  int clears = 0;
  for (const auto& frame : frames_) {
    for (int i = 0; i < frame.Count(); ++i) clears += frame[i].kind == platform::DrawKind::Clear;
  }
  EXPECT_EQ(clears, 1);
}

TEST_F(MenusTest, ScreensDrawTheirTextsOverTheTitlePicture) {
  ScriptKeys({{kEnter}, {kUp, kEnter}, {kEnter}});
  RunMenus();
  ASSERT_EQ(frames_.size(), 3u);
  const int title = headless::PictureHandle("./pictures/title.png");
  for (const auto& frame : frames_) {
    // A frame may open with the clear, which moves the title picture to the second call.
    const int first = frame[0].kind == platform::DrawKind::Clear ? 1 : 0;
    EXPECT_EQ(frame[first].kind, platform::DrawKind::Stretched);
    EXPECT_EQ(frame[first].handle, title);
    EXPECT_EQ(frame[first].right, 840);
    EXPECT_EQ(frame[first].bottom, 640);
  }
  // Keeps the drawing order, in which the cursor comes before the prompt and the items, and checks
  // the font size on the way.
  auto texts = [](const platform::DrawList& frame) {
    std::vector<std::string> found;
    for (int i = 0; i < frame.Count(); ++i) {
      if (frame[i].kind != platform::DrawKind::Text) continue;
      EXPECT_EQ(frame[i].fontSize, 32);
      found.push_back(std::string(frame[i].text) + "@" + std::to_string(frame[i].x) + "," +
                      std::to_string(frame[i].y));
    }
    return found;
  };
  EXPECT_EQ(texts(frames_[0]), std::vector<std::string>{"ＥＮＴＥＲキーを押してください@240,240"});
  EXPECT_EQ(texts(frames_[1]), (std::vector<std::string>{"→@240,300", "HUMAN VS COM@272,300",
                                                         "HUMAN VS HUMAN@272,360", "Net Battle@272,420"}));
  // The cursor stands one pixel lower than its item here, 301 against 300.
  EXPECT_EQ(texts(frames_[2]), (std::vector<std::string>{"→@240,301", "Cliant か Serverを選択してください。@240,240",
                                                         "Cliant@272,300", "Server@272,360"}));
}

TEST_F(MenusTest, TurnOrderMenuShowsItsPrompt) {
  ScriptKeys({{kEnter}, {kEnter}, {kEnter}});
  RunMenus();
  ASSERT_EQ(frames_.size(), 3u);
  std::vector<std::string> texts;
  // Frame 0 is the title, frame 1 the mode menu and frame 2 the turn-order menu.
  for (int i = 0; i < frames_[2].Count(); ++i) {
    if (frames_[2][i].kind == platform::DrawKind::Text) texts.emplace_back(frames_[2][i].text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"→", "先行 か 後行を選択してください。", "先行", "後行"}));
}

// Result: "text@x,y/size" of every text a frame draws.
std::vector<std::string> TextsOf(const platform::DrawList& frame) {
  std::vector<std::string> found;
  for (int i = 0; i < frame.Count(); ++i) {
    if (frame[i].kind != platform::DrawKind::Text) continue;
    found.push_back(std::string(frame[i].text) + "@" + std::to_string(frame[i].x) + "," +
                    std::to_string(frame[i].y) + "/" + std::to_string(frame[i].fontSize));
  }
  return found;
}

// snprintf cuts an address that doesn't fit its field and still ends it with a zero, so a field
// that is too short shows up as a wrong line in a test and not as an overrun.
platform::PortMappingNews News(const char* lanIPv4, const char* lanIPv6, const char* publicAddress) {
  platform::PortMappingNews news;
  std::snprintf(news.lanIPv4, sizeof news.lanIPv4, "%s", lanIPv4);
  std::snprintf(news.lanIPv6, sizeof news.lanIPv6, "%s", lanIPv6);
  std::snprintf(news.publicAddress, sizeof news.publicAddress, "%s", publicAddress);
  return news;
}

// The helper's news arrives during the Server's wait: the LAN address first, the router's public address
// later; each time the role menu is drawn again as chosen with the lines below it, and Esc still ends
// the wait.
TEST_F(MenusTest, ServerWaitShowsTheAddressesAsTheyBecomeKnown) {
  // The last set chooses Server but holds no Esc, so the wait goes on until the hook presses it.
  ScriptKeys({{kEnter}, {kUp, kEnter}, {kDown, kEnter}});
  int pumps = 0;
  // News comes at the second and fourth pump and Esc at the sixth. The pumps between bring nothing
  // new and must add no frame: title, mode menu and role menu plus one frame for each piece of
  // news make five.
  headless::GetHooks().pump = [&pumps] {
    ++pumps;
    if (pumps == 2) headless::PublishPortMappingNews(News("192.168.1.20", "", ""));
    // News is given whole, so the LAN address that is already known is repeated here.
    if (pumps == 4) headless::PublishPortMappingNews(News("192.168.1.20", "2001:db8::20", "203.0.113.7:50092"));
    if (pumps == 6) headless::Input().keys[kEscape] = 1;
  };
  RunMenus();
  EXPECT_EQ(modes.NetRole, 1);
  const std::vector<std::string>& calls = headless::KitCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "StartPortMapping 50091"), calls.end());
  ASSERT_EQ(frames_.size(), 5u);
  // The cursor is on Server at 361, although no earlier frame showed it there, because Down and
  // Enter came in one set.
  const std::vector<std::string> roleMenu{"→@240,361/32", "Cliant か Serverを選択してください。@240,240/32",
                                          "Cliant@272,300/32", "Server@272,360/32"};
  std::vector<std::string> lanOnly = roleMenu;
  // While no public address is known, its line isn't drawn at all. The lines are in size 16, at y
  // 412 and 436.
  lanOnly.push_back("IP.dat（LAN）: 192.168.1.20@240,412/16");
  EXPECT_EQ(TextsOf(frames_[3]), lanOnly);
  std::vector<std::string> both = roleMenu;
  both.push_back("IP.dat（LAN）: 192.168.1.20  2001:db8::20@240,412/16");
  both.push_back("IP.dat（インターネット）: 203.0.113.7:50092@240,436/16");
  EXPECT_EQ(TextsOf(frames_[4]), both);
}

struct LinesCase {
  const char* name;
  platform::PortMappingNews news;
  const char* lan;
  const char* internet;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class AddressLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(AddressLinesTest, SayWhatTheOtherPlayerPutsInIPDat) {
  AddressLines lines;
  // Old text must not outlast news without a public address; the cases that expect an empty second
  // line would fail if it did.
  std::snprintf(lines.internet, sizeof lines.internet, "left from earlier news");
  FormatAddressLines(GetParam().news, lines);
  EXPECT_STREQ(lines.lan, GetParam().lan);
  EXPECT_STREQ(lines.internet, GetParam().internet);
}

// Two LAN addresses share a line with two spaces between them. The longest case has a full IPv6
// address and a port of five digits, to show that neither the news fields nor the lines cut it.
INSTANTIATE_TEST_SUITE_P(
    News, AddressLinesTest,
    ::testing::Values(LinesCase{"NothingKnown", News("", "", ""), "", ""},
                      LinesCase{"IPv4Only", News("10.1.2.3", "", ""), "IP.dat（LAN）: 10.1.2.3", ""},
                      LinesCase{"IPv6Only", News("", "2001:db8::5", ""), "IP.dat（LAN）: 2001:db8::5", ""},
                      LinesCase{"Forwarded", News("192.168.0.5", "", "198.51.100.9"), "IP.dat（LAN）: 192.168.0.5",
                                "IP.dat（インターネット）: 198.51.100.9"},
                      LinesCase{"LongestAddresses",
                                News("192.168.100.200", "2001:db8:1234:5678:9abc:def0:1234:5678",
                                     "203.0.113.255:65535"),
                                "IP.dat（LAN）: 192.168.100.200  2001:db8:1234:5678:9abc:def0:1234:5678",
                                "IP.dat（インターネット）: 203.0.113.255:65535"}),
    [](const ::testing::TestParamInfo<LinesCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tavolen::testing
