// The Win32 backend's parts that need no window of their own: key messages turned into scan codes and
// the input state, mouse messages, the single-copy lock, glyphs rendered by GDI from the font beside the
// program, and the window's scale for a dpi and a work area.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/core/window_scale.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/win32/dpi.h"
#include "platform/win32/scan_codes.h"
#include "platform/win32/window.h"

namespace tavolen::platform::win32 {
namespace {

// A key message's lParam: the scan code, the extended flag, and for a release the transition bits; for a
// press of a key that was down already (the keyboard's repeat), the previous-state bit.
LPARAM KeyParameter(unsigned scanCode, bool extended, bool down, bool wasDown = false) {
  unsigned value = 1u | (scanCode << 16) | (extended ? 1u << 24 : 0u);
  if (!down) value |= 3u << 30;
  if (wasDown) value |= 1u << 30;
  return static_cast<LPARAM>(value);
}

TEST(ScanCodeTest, KeyMessagesMapToDirectInputCodes) {
  const struct {
    const char* name;
    unsigned scanCode;
    bool extended;
    unsigned virtualKey;
    int directInput;
    bool lock;
  } kCases[] = {
      {"Esc", 0x01, false, VK_ESCAPE, 1, false},           {"Enter", 0x1C, false, VK_RETURN, 28, false},
      {"keypad Enter", 0x1C, true, VK_RETURN, 156, false}, {"Up", 0x48, true, VK_UP, 200, false},
      {"keypad 8", 0x48, false, VK_NUMPAD8, 0x48, false},  {"Down", 0x50, true, VK_DOWN, 208, false},
      {"right Ctrl", 0x1D, true, VK_CONTROL, 157, false},  {"Num Lock", 0x45, true, VK_NUMLOCK, 0x45, true},
      {"Pause", 0x45, false, VK_PAUSE, 0xC5, false},       {"Caps Lock", 0x3A, false, VK_CAPITAL, 58, true},
      {"Kana", 0x70, false, VK_KANA, 112, true},           {"no scan code", 0x00, false, 'A', 0, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DirectInputCode(c.scanCode, c.extended, c.virtualKey), c.directInput) << c.name;
    EXPECT_EQ(IsLockKey(c.virtualKey), c.lock) << c.name;
  }
  EXPECT_NE(OsKeyOf(0x1C, false), OsKeyOf(0x1C, true)) << "Enter and keypad Enter are two keys";
  EXPECT_EQ(OsKeyOf(0, false), core::kOsKeys);
}

class InputMessageTest : public ::testing::Test {
 protected:
  void SetUp() override { core::ResetInput(); }

  static void Send(UINT message, WPARAM wParam, LPARAM lParam) {
    HandleInputMessage(nullptr, message, wParam, lParam);
  }
  static void Key(unsigned virtualKey, unsigned scanCode, bool extended, bool down) {
    Send(down ? WM_KEYDOWN : WM_KEYUP, virtualKey, KeyParameter(scanCode, extended, down));
  }
};

TEST_F(InputMessageTest, AQuickPressIsLatchedAndRepeatsAreNoPresses) {
  Key(VK_UP, 0x48, true, true);
  const unsigned presses = core::PressesSoFar();
  Key(VK_UP, 0x48, true, true);  // the keyboard's auto-repeat
  Key(VK_UP, 0x48, true, true);
  EXPECT_EQ(core::PressesSoFar(), presses);
  Key(VK_UP, 0x48, true, false);
  EXPECT_EQ(CheckKey(kKeyUp), 1) << "pressed and released before the test: read as held once";
  EXPECT_EQ(CheckKey(kKeyUp), 0);
  EXPECT_EQ(CheckKey(kKeyDown), 0);
  EXPECT_FALSE(core::AnythingHeld());
}

TEST_F(InputMessageTest, SystemKeysAreNotedAndLeftToTheSystemToo) {
  const bool handled = HandleInputMessage(nullptr, WM_SYSKEYDOWN, VK_F4, KeyParameter(0x3E, false, true));
  EXPECT_FALSE(handled) << "Alt+F4 must reach DefWindowProc";
  EXPECT_TRUE(core::AnythingHeld());
}

TEST_F(InputMessageTest, ButtonsAndPointerReachTheGame) {
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
  int x = 0;
  int y = 0;
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 400));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(301, 401));
  EXPECT_EQ(GetMouseButtons() & kMouseLeft, kMouseLeft) << "a click between two tests is latched";
  EXPECT_EQ(GetMouseButtons(), 0);
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, 301);
  // Outside the client area (while the mouse is captured) positions go negative.
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(-5, -7));
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, -7);
}

// Enter held through a box: the box took the keyboard, so the key counts as up when the game goes on; the
// keyboard's repeats of it that come then say the key was down already, and are no new press.
TEST_F(InputMessageTest, RepeatsOfAKeyHeldThroughAFocusChangeAreNoPresses) {
  Key(VK_RETURN, 0x1C, false, true);
  EXPECT_EQ(CheckKey(kKeyEnter), 1) << "the press that opened the box";
  core::ReleaseKeysAndButtons();  // the keyboard went to the box and came back
  const unsigned presses = core::PressesSoFar();
  Send(WM_KEYDOWN, VK_RETURN, KeyParameter(0x1C, false, true, true));
  EXPECT_EQ(core::PressesSoFar(), presses);
  EXPECT_EQ(CheckKey(kKeyEnter), 0);
  EXPECT_FALSE(core::AnythingHeld());
}

// Another window took the mouse while the left button was held: it sees the release, so the button is up.
TEST_F(InputMessageTest, LosingTheMouseToAnotherWindowReleasesTheButtons) {
  const struct {
    const char* name;
    UINT message;
    LPARAM lParam;
  } kCases[] = {{"capture taken", WM_CAPTURECHANGED, reinterpret_cast<LPARAM>(GetDesktopWindow())},
                {"mode cancelled", WM_CANCELMODE, 0}};
  for (const auto& c : kCases) {
    core::ResetInput();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 400));
    EXPECT_EQ(GetMouseButtons(), kMouseLeft) << c.name;
    Send(c.message, 0, c.lParam);
    EXPECT_EQ(GetMouseButtons(), 0) << c.name;
    EXPECT_FALSE(core::AnythingHeld()) << c.name;
  }
}

TEST_F(InputMessageTest, PointerPositionsComeBackInGamePixelsAtEveryScale) {
  const struct {
    int scale;
    int windowX;
    int windowY;
    int gameX;
    int gameY;
  } kCases[] = {{1, 839, 639, 839, 639}, {2, 1679, 1279, 839, 639}, {2, 169, 157, 84, 78}, {3, -1, 5, -1, 1}};
  for (const auto& c : kCases) {
    core::SetWindowScale(c.scale);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(c.windowX, c.windowY));
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, c.gameX) << "scale " << c.scale << " at " << c.windowX;
    EXPECT_EQ(y, c.gameY) << "scale " << c.scale << " at " << c.windowY;
  }
  core::SetWindowScale(1);
}

// The largest whole scale up to the dpi's at which the window, frame and all, fits the work area: sharp
// at 125-175 % (scale 1), twice the size at 200 % where there is room, never taller than the work area.
TEST(WindowScaleTest, TheWholeScaleOfTheDpiThatFitsTheWorkArea) {
  const struct {
    UINT dpi;
    int workWidth;
    int workHeight;
    int scale;
  } kCases[] = {
      {96, 1920, 1040, 1},  {120, 1920, 1040, 1}, {144, 1920, 1040, 1}, {168, 1920, 1040, 1},
      {192, 3840, 2080, 2}, {192, 1920, 1040, 1}, {288, 3840, 2080, 3}, {384, 3840, 2080, 3},
      {192, 1720, 1500, 2}, {192, 1680, 1500, 1}, {96, 800, 600, 1},
  };
  for (const auto& c : kCases) {
    ChooseScale(c.dpi, RECT{0, 0, c.workWidth, c.workHeight});
    EXPECT_EQ(core::WindowScale(), c.scale) << c.dpi << " dpi on " << c.workWidth << "x" << c.workHeight;
  }
  core::SetWindowScale(1);
}

TEST(SingleCopyTest, ALockHeldElsewhereIsRefusedUntilItGoes) {
  OpenLog(nullptr);
  // Another copy of the game holds the mutex of the title.
  const HANDLE other = CreateMutexW(nullptr, FALSE, L"Local\\tavolen-single-copy-Tavolen test lock");
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(os::TakeSingleCopyLock("Tavolen test lock"));
  CloseHandle(other);
  EXPECT_TRUE(os::TakeSingleCopyLock("Tavolen test lock")) << "the lock went with its holder";
  const HANDLE second = CreateMutexW(nullptr, FALSE, L"Local\\tavolen-single-copy-Tavolen test lock");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "this process holds it now";
  CloseHandle(second);
  EXPECT_TRUE(os::TakeSingleCopyLock("Another title")) << "each title has a lock of its own";
  os::ReleaseSingleCopyLock();
}

// ipag.ttf lies beside the test program, as it does beside the game.
TEST(GlyphTest, TheFontBesideTheProgramRendersOneBitGlyphs) {
  OpenLog(nullptr);
  ASSERT_TRUE(os::OpenFont()) << LogContents();
  int ascent = 0;
  int lineHeight = 0;
  ASSERT_TRUE(os::SetGlyphSize(32, &ascent, &lineHeight));
  EXPECT_GT(ascent, 20);
  EXPECT_LE(ascent, lineHeight);
  EXPECT_LE(lineHeight, 40);
  os::GlyphBits glyph;
  ASSERT_TRUE(os::RenderGlyph(U'確', &glyph));
  EXPECT_EQ(glyph.advance, 32) << "a full-width character";
  EXPECT_GT(glyph.width, 20);
  EXPECT_GT(glyph.rows, 20);
  int ink = 0;
  for (int row = 0; row < glyph.rows; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      ink += (glyph.bits[row * glyph.pitch + column / 8] >> (7 - column % 8)) & 1;
    }
  }
  EXPECT_GT(ink, 100);
  ASSERT_TRUE(os::RenderGlyph(U' ', &glyph));
  EXPECT_EQ(glyph.advance, 16) << "a half-width space";
  EXPECT_FALSE(os::RenderGlyph(U'\U0001F0A1', &glyph)) << "a character the font lacks";
  os::CloseFont();
}

}  // namespace
}  // namespace tavolen::platform::win32
