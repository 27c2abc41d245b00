// The Win32 backend's parts that need no window of their own: key messages turned into scan codes and
// the input state, mouse messages, the single-copy lock, and glyphs rendered by GDI from the font beside
// the program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/win32/scan_codes.h"
#include "platform/win32/window.h"

namespace tavolen::platform::win32 {
namespace {

// A key message's lParam: the scan code, the extended flag, and for a release the transition bits.
LPARAM KeyParameter(unsigned scanCode, bool extended, bool down) {
  unsigned value = 1u | (scanCode << 16) | (extended ? 1u << 24 : 0u);
  if (!down) value |= 3u << 30;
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
