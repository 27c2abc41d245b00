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
// clang-format on

namespace tavolen::platform::x11 {
namespace {

using core::AnythingHeld;
using core::DropLatches;
using core::PressesSoFar;
using core::ReleaseAllKeys;
using core::ResetInput;

constexpr unsigned kReturnKeyCode = 36;    // Enter, DirectInput 28
constexpr unsigned kCapsLockKeyCode = 66;  // a lock key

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
  void SetUp() override { ResetInput(); }
  void Feed(const XEvent& event) {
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
  Feed(Key(KeyPress, kReturnKeyCode));
  Feed(Key(KeyRelease, kReturnKeyCode));
  EXPECT_EQ(CheckKey(kKeyEnter), 0);
}

TEST_F(InputStateTest, LatchesDroppedByThePumpDoNotSurfaceLater) {
  Feed(Key(KeyPress, kReturnKeyCode));
  Feed(Key(KeyRelease, kReturnKeyCode));
  Feed(Button(ButtonPress, Button1, 10, 10));
  Feed(Button(ButtonRelease, Button1, 10, 10));
  DropLatches();
  EXPECT_EQ(CheckKey(kKeyEnter), 0);
  EXPECT_EQ(GetMouseButtons(), 0);
}

TEST_F(InputStateTest, AutoRepeatIsNeitherANewPressNorARelease) {
  Feed(Key(KeyPress, kReturnKeyCode));
  const unsigned presses = PressesSoFar();
  EXPECT_TRUE(IsKeyRepeat(Key(KeyPress, kReturnKeyCode)));
  Feed(Key(KeyPress, kReturnKeyCode));
  EXPECT_EQ(PressesSoFar(), presses);
  EXPECT_TRUE(AnythingHeld());
}

TEST_F(InputStateTest, TheKeyboardGoingElsewhereReleasesEveryKey) {
  Feed(Key(KeyPress, kReturnKeyCode));
  EXPECT_EQ(CheckKey(kKeyEnter), 1);
  ReleaseAllKeys();
  EXPECT_EQ(CheckKey(kKeyEnter), 0);
  EXPECT_FALSE(AnythingHeld()) << "a wait for a key would otherwise wait for a release it never sees";
  EXPECT_FALSE(IsKeyRepeat(Key(KeyPress, kReturnKeyCode)));
}

struct PressCase {
  const char* name;
  std::vector<XEvent> events;
  bool counts;       // ends a wait for a key
  bool held;         // AnythingHeld afterwards
  int mouseButtons;  // GetMouseButtons afterwards
};

class PressTest : public InputStateTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, OnlyRealPressesEndAWaitForAKey) {
  const unsigned before = PressesSoFar();
  for (const XEvent& event : GetParam().events) Feed(event);
  EXPECT_EQ(PressesSoFar() != before, GetParam().counts);
  EXPECT_EQ(AnythingHeld(), GetParam().held);
  EXPECT_EQ(GetMouseButtons(), GetParam().mouseButtons);
}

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

}  // namespace
}  // namespace tavolen::platform::x11
