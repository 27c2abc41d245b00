// Key and mouse messages, turned into the input state the game reads.
#include <windows.h>
#include <windowsx.h>

#include "platform/core/input_state.h"
#include "platform/core/window_scale.h"
#include "platform/core/window_state.h"
#include "platform/win32/scan_codes.h"
#include "platform/win32/window.h"

namespace tavolen::platform::win32 {
namespace {

void HandleKey(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto virtualKey = static_cast<unsigned>(wParam);
  unsigned scanCode = (static_cast<unsigned>(lParam) >> 16) & 0xFFu;
  bool extended = ((static_cast<unsigned>(lParam) >> 24) & 1u) != 0;
  if (scanCode == 0) {
    // A message made up by a program rather than a keyboard: the virtual key gives the scan code.
    const UINT mapped = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC_EX);
    scanCode = mapped & 0xFFu;
    extended = (mapped >> 8) == 0xE0u;
  }
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const unsigned osKey = OsKeyOf(scanCode, extended);
  // The keyboard's auto-repeat: the message says the key was down already (bit 30), or the game knows it
  // is held. A key held through a box or a focus change repeats as well, and is no new press either.
  const bool wasDown = ((static_cast<unsigned>(lParam) >> 30) & 1u) != 0;
  if (down && (wasDown || core::IsKeyRepeat(osKey))) return;
  core::NoteKey(osKey, DirectInputCode(scanCode, extended, virtualKey), IsLockKey(virtualKey), down);
}

// A mouse button went down or up; the window keeps the mouse while a button is held, so that a
// release outside it is seen too.
void HandleButton(HWND window, int bit, bool down, LPARAM lParam) {
  core::NoteMouseButton(bit, down, core::GamePixel(GET_X_LPARAM(lParam)),
                        core::GamePixel(GET_Y_LPARAM(lParam)));
  if (down) {
    SetCapture(window);
  } else if (((GetKeyState(VK_LBUTTON) | GetKeyState(VK_RBUTTON) | GetKeyState(VK_MBUTTON)) & 0x8000) == 0 &&
             GetCapture() == window) {
    ReleaseCapture();
  }
}

}  // namespace

bool HandleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      HandleKey(message, wParam, lParam);
      return true;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      HandleKey(message, wParam, lParam);
      return false;  // Alt+F4 and the like go on to DefWindowProc
    case WM_MOUSEMOVE:
      core::NoteMouseMove(core::GamePixel(GET_X_LPARAM(lParam)), core::GamePixel(GET_Y_LPARAM(lParam)));
      return true;
    case WM_CAPTURECHANGED:
      // Another window has the mouse now (a box, a menu, a drag): it sees the releases.
      if (reinterpret_cast<HWND>(lParam) != window) core::NoteButtonsHeld(0);
      return false;
    case WM_CANCELMODE:
      core::NoteButtonsHeld(0);
      return false;  // DefWindowProc gives the capture up
    case WM_ENTERMENULOOP:
      // The window menu (Alt+Space) takes the keys and the mouse until it closes, releases included.
      core::ReleaseKeysAndButtons();
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      HandleButton(window, 1, message == WM_LBUTTONDOWN, lParam);
      return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      HandleButton(window, core::kMouseRight, message == WM_RBUTTONDOWN, lParam);
      return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      HandleButton(window, core::kMouseMiddle, message == WM_MBUTTONDOWN, lParam);
      return true;
    default:
      return false;
  }
}

}  // namespace tavolen::platform::win32
