// The input state fed with X events made by hand: the key-code table, latching, auto-repeat, the keys that
// do not count, and buttons that do not press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
// Xlib's macros (None, Bool, True) would clash with GoogleTest's own names, so Xlib comes after it.
// clang-format off
#include "platform/core/input_state.h"
#include "platform/x11/events.h"
#include "platform/x11/scan_codes.h"
#include "platform/x11/window_scale.h"
// clang-format on

namespace tavolen::platform::x11 {
namespace {

using core::AnythingHeld;
using core::DropLatches;
using core::PressesSoFar;
using core::ReleaseKeysAndButtons;
using core::ResetInput;

constexpr unsigned kReturnKeyCode = 36;    // Enter, DirectInput 28
constexpr unsigned kCapsLockKeyCode = 66;  // a lock key

// Everything but the type and the key code stays zero, the display pointer included, so no X
// server is needed.
XEvent Key(int type, unsigned keyCode) {
  XEvent event{};
  event.xkey.type = type;
  event.xkey.keycode = keyCode;
  return event;
}

XEvent Button(int type, unsigned button, int x, int y) {
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.button = button;
  event.xbutton.x = x;
  event.xbutton.y = y;
  return event;
}

// X key codes as Xvfb and evdev keymaps send them for the keys the game and the question box read.
TEST(ScanCodeTest, GameKeysMapToTheirDirectInputCodes) {
  // Most main-block keys are the X code less 8, as 36 gives 28 and 66 gives 58. The others need
  // the table: 111 gives 200, not 103, and 104 gives 156, not 96. Codes without a key give 0,
  // among them 8, where the subtraction ends at 0, and 0, where it would go below.
  const struct {
    unsigned xKeyCode;
    int directInput;
    bool lock;
  } kCases[] = {{9, 1, false},    {36, 28, false},   {111, 200, false}, {116, 208, false}, {29, 21, false},
                {57, 49, false},  {104, 156, false}, {94, 86, false},   {96, 88, false},   {66, 58, true},
                {101, 112, true}, {93, 148, true},   {8, 0, false},     {0, 0, false},     {255, 0, false}};
  for (const auto& c : kCases) {
    EXPECT_EQ(DirectInputCode(c.xKeyCode), c.directInput) << "X key code " << c.xKeyCode;
    EXPECT_EQ(IsLockKey(c.xKeyCode), c.lock) << "X key code " << c.xKeyCode;
  }
}

class InputStateTest : public ::testing::Test {
 protected:
  // The input state is global, so a key left down by one test would make the next test's press
  // look like a repeat.
  void SetUp() override { ResetInput(); }
  void Feed(const XEvent& event) {
    // Repeats are dropped before they reach the state, so a second press of a held key sets no new
    // latch.
    if (!IsKeyRepeat(event)) HandleInputEvent(event);
  }
};

TEST_F(InputStateTest, AQuickStrokeReadsAsHeldOnceAndAHoldInEveryTest) {
  Feed(Key(KeyPress, kReturnKeyCode));
  Feed(Key(KeyRelease, kReturnKeyCode));
  EXPECT_EQ(CheckKey(kKeyEnter), 1) << "a press released before the test still counts once";
  EXPECT_EQ(CheckKey(kKeyEnter), 0);
  Feed(Key(KeyPress, kReturnKeyCode));
  EXPECT_EQ(CheckKey(kKeyEnter), 1);
  EXPECT_EQ(CheckKey(kKeyEnter), 1) << "a held key reads as held in every test";
  // This press is a repeat, as the key is still down. The earlier checks used up the latch of the
  // real press, so after the release nothing is left to read.
  Feed(Key(KeyPress, kReturnKeyCode));
  Feed(Key(KeyRelease, kReturnKeyCode));
  EXPECT_EQ(CheckKey(kKeyEnter), 0);
}

TEST_F(InputStateTest, LatchesDroppedByThePumpDoNotSurfaceLater) {
  Feed(Key(KeyPress, kReturnKeyCode));
  Feed(Key(KeyRelease, kReturnKeyCode));
  Feed(Button(ButtonPress, Button1, 10, 10));
  Feed(Button(ButtonRelease, Button1, 10, 10));
  // Both strokes are over but unread, so only their latches could still make the checks below see
  // them.
  DropLatches();
  EXPECT_EQ(CheckKey(kKeyEnter), 0);
  EXPECT_EQ(GetMouseButtons(), 0);
}

TEST_F(InputStateTest, AutoRepeatIsNeitherANewPressNorARelease) {
  Feed(Key(KeyPress, kReturnKeyCode));
  const unsigned presses = PressesSoFar();
  // This event equals the first press in every field, so only the state left by that press can
  // mark it as a repeat.
  EXPECT_TRUE(IsKeyRepeat(Key(KeyPress, kReturnKeyCode)));
  Feed(Key(KeyPress, kReturnKeyCode));
  EXPECT_EQ(PressesSoFar(), presses);
  EXPECT_TRUE(AnythingHeld());
}

TEST_F(InputStateTest, TheKeyboardGoingElsewhereReleasesEveryKey) {
  Feed(Key(KeyPress, kReturnKeyCode));
  // Reading the key here uses up the latch, so the 0 after ReleaseKeysAndButtons speaks for the
  // held state.
  EXPECT_EQ(CheckKey(kKeyEnter), 1);
  ReleaseKeysAndButtons();
  EXPECT_EQ(CheckKey(kKeyEnter), 0);
  EXPECT_FALSE(AnythingHeld()) << "a wait for a key would otherwise wait for a release it never sees";
  // If the key still counted as down, Feed would drop the next real press of it as a repeat.
  EXPECT_FALSE(IsKeyRepeat(Key(KeyPress, kReturnKeyCode)));
}

// One run of events and what it leaves behind. Counting as a press and being held are separate
// results: a click outside the picture is held but does not count.
struct PressCase {
  const char* name;
  std::vector<XEvent> events;
  bool counts;       // ends a wait for a key
  bool held;         // AnythingHeld afterwards
  int mouseButtons;  // GetMouseButtons afterwards
};

// Deriving from InputStateTest gives each case a fresh input state through SetUp.
class PressTest : public InputStateTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, OnlyRealPressesEndAWaitForAKey) {
  // The press counter is compared with its value before the events, so its starting value does not
  // matter.
  const unsigned before = PressesSoFar();
  for (const XEvent& event : GetParam().events) Feed(event);
  EXPECT_EQ(PressesSoFar() != before, GetParam().counts);
  EXPECT_EQ(AnythingHeld(), GetParam().held);
  EXPECT_EQ(GetMouseButtons(), GetParam().mouseButtons);
}

// At scale 1 the picture is 840 by 640, so (839, 639) is its last pixel and x = 840 is the first
// column outside. X reports a turn of the wheel as a press and release of button 4, which must
// leave neither a press nor a latched mouse button.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PressTest,
    ::testing::Values(PressCase{"Key", {Key(KeyPress, kReturnKeyCode)}, true, true, 0},
                      PressCase{"LockKey", {Key(KeyPress, kCapsLockKeyCode)}, false, false, 0},
                      PressCase{"LeftClickInside", {Button(ButtonPress, Button1, 839, 639)}, true, true, 1},
                      PressCase{"RightClickInside", {Button(ButtonPress, Button3, 5, 5)}, true, true, 2},
                      PressCase{"ClickOutside", {Button(ButtonPress, Button1, 840, 10)}, false, true, 1},
                      PressCase{"WheelTurn",
                                {Button(ButtonPress, 4, 100, 100), Button(ButtonRelease, 4, 100, 100)},
                                false,
                                false,
                                0}),
    [](const ::testing::TestParamInfo<PressCase>& p) { return std::string(p.param.name); });

// The desktop's settings as text: the X resources and the value of GDK_SCALE, each null when there
// is none.
struct DesktopScaleCase {
  const char* resources;
  const char* gdkScale;
  int scale;
};

TEST(WindowScaleTest, TheDesktopsScaleIsReadAndNonsenseMeansOne) {
  // The dpi is divided by 96 and rounded down: 191 gives 1, 192.5 gives 2 and 288 gives 3. A
  // usable GDK_SCALE wins over the dpi, so "1" beats 192. Values out of range, such as 1000 dpi or
  // "99", fall back to 1 and are not cut to the largest scale.
  const DesktopScaleCase kCases[] = {
      {"Xft.dpi:\t192\n", nullptr, 2},
      {"Xft.antialias:\t1\nXft.dpi:\t288\nXft.hinting:\t1\n", nullptr, 3},
      {"Xft.dpi:\t191\n", nullptr, 1},
      {"Xft.dpi:\t96\n", nullptr, 1},
      {"Xft.dpi:\t192.5\n", nullptr, 2},
      {"Xft.dpi:\tabc\n", nullptr, 1},
      {"Xft.dpi:\t0\n", nullptr, 1},
      {"Xft.dpi:\t-192\n", nullptr, 1},
      {"Xft.dpi:\t99999999999\n", nullptr, 1},
      {"Xft.dpi:\t1000\n", nullptr, 1},
      {"", nullptr, 1},
      {nullptr, nullptr, 1},
      {nullptr, "2", 2},
      {"Xft.dpi:\t192\n", "1", 1},
      {nullptr, "0", 1},
      {nullptr, "-2", 1},
      {nullptr, "2x", 1},
      {nullptr, "99", 1},
      {nullptr, "", 1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DesktopScale(c.resources, c.gdkScale), c.scale)
        << (c.resources ? c.resources : "(none)") << " GDK_SCALE=" << (c.gdkScale ? c.gdkScale : "(unset)");
  }
}

TEST(WindowScaleTest, TheScaleShrinksUntilTheWindowFits) {
  // Scale 2 needs 1680 by 1280 and scale 3 needs 2520 by 1920, so one pixel less in either
  // direction costs a step. Wanting 3 in 1920 by 1440 gives 2. The result never drops below 1
  // here, even where 800 by 600 is too small or the wanted scale is 0.
  const struct {
    int wanted, width, height, scale;
  } kCases[] = {{2, 1920, 1440, 2}, {2, 1680, 1280, 2}, {2, 1679, 1280, 1}, {2, 1680, 1279, 1},
                {3, 1920, 1440, 2}, {3, 2520, 1920, 3}, {1, 800, 600, 1},   {0, 1920, 1440, 1}};
  for (const auto& c : kCases) {
    EXPECT_EQ(FittingScale(c.wanted, c.width, c.height), c.scale)
        << c.wanted << " in " << c.width << "x" << c.height;
  }
}

TEST(WindowScaleTest, MousePositionsComeBackInGamePixels) {
  SetWindowScale(2);
  // Division rounds down, not toward zero: -1 gives -1 and -3 gives -2. Rounding toward zero would
  // turn -1 into 0 and put a pointer just left of the window inside the picture.
  const int kWindow[] = {0, 1, 2, 3359, -1, -2, -3};
  const int kGame[] = {0, 0, 1, 1679, -1, -1, -2};
  for (std::size_t i = 0; i < std::size(kWindow); ++i)
    EXPECT_EQ(GamePixel(kWindow[i]), kGame[i]) << kWindow[i];
  XEvent click = Button(ButtonPress, Button1, 441, 567);
  HandleInputEvent(click);
  int x = 0;
  int y = 0;
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, 220);
  EXPECT_EQ(y, 283);
  // The scale outlives the test. PressTest relies on 1: at scale 2 its click at x = 840 would land
  // on game pixel 420, inside the picture.
  SetWindowScale(1);
}

}  // namespace
}  // namespace tavolen::platform::x11
