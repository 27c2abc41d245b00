// The game window: a fixed client area with a title bar, a close box and a minimise box, centred on the
// work area of its monitor. The client area is the game's 840x640 pixels times the window's whole scale
// (dpi.h); it can be neither resized nor maximised.
#include "platform/win32/window.h"

#include <imm.h>

#include <algorithm>

#include "platform/core/back_screen.h"
#include "platform/core/os.h"
#include "platform/core/window_scale.h"
#include "platform/core/window_state.h"
#include "platform/log.h"
#include "platform/win32/dpi.h"
#include "platform/win32/wide_text.h"

namespace tavolen::platform::win32 {
namespace {

constexpr const wchar_t* kClassName = L"TavolenWindow";

HWND window = nullptr;
bool cursorVisible = true;
bool classRegistered = false;

// Result: where the window starts along one axis of the work area: centred, but moved so that the
// client area's top-left corner stays on the work area when the work area is the smaller.
int CentredStart(int areaStart, int areaSize, int windowSize, int frameBefore) {
  return std::max(areaStart + (areaSize - windowSize) / 2, areaStart - frameBefore);
}

// Result: the work area of the monitor.
RECT WorkArea(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) return info.rcWork;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// Gives the window the largest scale that fits the monitor's work area at dpi and its size for that
// scale. Centred on the work area, or with its top-left corner at *corner (kept on the work area).
void FitWindow(HWND target, HMONITOR monitor, UINT dpi, const POINT* corner) {
  const RECT work = WorkArea(monitor);
  ChooseScale(dpi, work);
  const int scale = core::WindowScale();
  const RECT frame = FrameAround(core::kScreenWidth * scale, core::kScreenHeight * scale, dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int left = CentredStart(work.left, work.right - work.left, width, -frame.left);
  int top = CentredStart(work.top, work.bottom - work.top, height, -frame.top);
  if (corner != nullptr) {
    left = std::max(std::min(corner->x, work.right - width), work.left + frame.left);
    top = std::max(std::min(corner->y, work.bottom - height), work.top + frame.top);
  }
  SetWindowPos(target, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  LogLine("window: %u dpi, scale %d, client area %dx%d", dpi, scale, core::kScreenWidth * scale,
          core::kScreenHeight * scale);
}

void Paint(HWND target) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(target, &paint);
  if (dc != nullptr) PaintDibScreen(dc, paint.rcPaint);
  EndPaint(target, &paint);
}

// The window moved to a monitor of another dpi (or the dpi changed): a new scale and size for it, at the
// place Windows suggests.
void FollowDpiChange(HWND target, UINT dpi, const RECT& suggested) {
  const POINT corner{suggested.left, suggested.top};
  FitWindow(target, MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), dpi, &corner);
  SetWindowIcons(target);
  InvalidateRect(target, nullptr, FALSE);
}

// Windows asks, before the window goes to a monitor of another dpi, what size it will want there, so
// that it places the window right: the window at the dpi's whole scale (WM_DPICHANGED then fits it to
// that monitor's work area).
void TellSizeAtDpi(UINT dpi, SIZE* size) {
  const int scale = ScaleOfDpi(dpi);
  const RECT frame = FrameAround(core::kScreenWidth * scale, core::kScreenHeight * scale, dpi);
  *size = SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// The window's size changed state. A minimised window stands still like an inactive one; a maximised
// one (a shortcut set to "Maximised", another program) goes back to its fixed size.
void FollowSizeState(HWND target, WPARAM state) {
  if (state == SIZE_MINIMIZED) core::NoteFocus(false);
  if (state == SIZE_RESTORED) core::NoteFocus(GetActiveWindow() == target);
  // Restored once the maximising is over, not in the middle of it.
  if (state == SIZE_MAXIMIZED) PostMessageW(target, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// Result: true when the system command is to be dropped: maximising, and Alt or F10 alone, which would
// enter the menu bar's modal loop (the window has no menu bar) and stop the game meanwhile. Alt+Space
// opens the window menu as in every program.
bool DropsSystemCommand(WPARAM command, LPARAM key) {
  const WPARAM kind = command & 0xFFF0;
  return kind == SC_MAXIMIZE || (kind == SC_KEYMENU && key != ' ');
}

LRESULT CALLBACK WindowProcedure(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleInputMessage(target, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_ACTIVATE:
      core::NoteFocus(LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0);
      break;  // DefWindowProc gives the activated window the keyboard focus
    case WM_SIZE:
      FollowSizeState(target, wParam);
      break;
    case WM_GETDPISCALEDSIZE:
      TellSizeAtDpi(static_cast<UINT>(wParam), reinterpret_cast<SIZE*>(lParam));
      return TRUE;
    case WM_DPICHANGED:
      FollowDpiChange(target, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      // The close box ends the game; the window itself goes at shutdown.
      core::CloseGameWindow();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted from the back screen
    case WM_PAINT:
      Paint(target);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT) break;
      SetCursor(cursorVisible ? LoadCursorW(nullptr, IDC_ARROW) : nullptr);
      return TRUE;
    case WM_SYSCOMMAND:
      if (DropsSystemCommand(wParam, lParam)) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(target, message, wParam, lParam);
}

bool RegisterWindowClass() {
  if (classRegistered) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  classRegistered = RegisterClassExW(&windowClass) != 0;
  if (!classRegistered) LogLine("window: class not registered (error %lu)", GetLastError());
  return classRegistered;
}

}  // namespace

HWND GameWindow() {
  return window;
}

}  // namespace tavolen::platform::win32

namespace tavolen::platform::os {

bool OpenWindow(const char* title) {
  using namespace win32;
  CloseWindow();
  cursorVisible = true;
  if (!RegisterWindowClass() || !StartDibScreen()) return false;
  // Made hidden on the primary monitor, then sized for that monitor's dpi and shown.
  const RECT work = WorkArea(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
  window = CreateWindowExW(0, kClassName, WideText(title).c_str(), kWindowStyle, work.left, work.top,
                           core::kScreenWidth, core::kScreenHeight, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) {
    LogLine("window could not be made (error %lu)", GetLastError());
    return false;
  }
  // Letter keys are the game's: no input method composes text over the window.
  ImmAssociateContextEx(window, nullptr, 0);
  FitWindow(window, MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), WindowDpi(window), nullptr);
  SetWindowIcons(window);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  UpdateWindow(window);
  LogLine("video driver: win32");
  return true;
}

void CloseWindow() {
  using namespace win32;
  if (window != nullptr) DestroyWindow(window);
  window = nullptr;
  core::SetWindowScale(1);
  FreeWindowIcons();
  StopDibScreen();
}

void HideWindow() {
  if (win32::window != nullptr) ShowWindow(win32::window, SW_HIDE);
}

void ShowCursor(bool visible) {
  win32::cursorVisible = visible;
  POINT pointer{};
  RECT client{};
  HWND target = win32::window;
  if (target == nullptr || !GetCursorPos(&pointer) || !ScreenToClient(target, &pointer)) return;
  GetClientRect(target, &client);
  if (PtInRect(&client, pointer)) SetCursor(visible ? LoadCursorW(nullptr, IDC_ARROW) : nullptr);
}

}  // namespace tavolen::platform::os
