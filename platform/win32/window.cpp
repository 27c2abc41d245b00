// The game window: a fixed 840x640 client area with a title bar, a close box and a minimise box, centred
// on the work area. The program does not declare itself DPI-aware, so on a scaled desktop Windows
// stretches the window as it does for any such program, and the game still works in 840x640 pixels.
#include "platform/win32/window.h"

#include <algorithm>

#include "platform/core/back_screen.h"
#include "platform/core/os.h"
#include "platform/core/window_state.h"
#include "platform/log.h"
#include "platform/win32/wide_text.h"

namespace tavolen::platform::win32 {
namespace {

constexpr const wchar_t* kClassName = L"TavolenWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HWND window = nullptr;
bool cursorVisible = true;
bool classRegistered = false;

// Result: where the window starts along one axis of the work area: centred, but moved so that the
// client area's top-left corner stays on the work area when the work area is the smaller.
int CentredStart(int areaStart, int areaSize, int windowSize, int frameBefore) {
  return std::max(areaStart + (areaSize - windowSize) / 2, areaStart - frameBefore);
}

void Paint(HWND target) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(target, &paint);
  if (dc != nullptr) PaintDibScreen(dc, paint.rcPaint);
  EndPaint(target, &paint);
}

LRESULT CALLBACK WindowProcedure(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleInputMessage(target, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_ACTIVATE:
      core::NoteFocus(LOWORD(wParam) != WA_INACTIVE);
      break;  // DefWindowProc gives the activated window the keyboard focus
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
      // Alt or F10 alone would enter the window menu's own modal loop and stop the game meanwhile.
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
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

// Result: the window's outer rectangle for the client area, centred on the primary monitor's work area.
RECT WindowPlace() {
  RECT frame{0, 0, core::kScreenWidth, core::kScreenHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = CentredStart(work.left, work.right - work.left, width, -frame.left);
  const int top = CentredStart(work.top, work.bottom - work.top, height, -frame.top);
  return RECT{left, top, left + width, top + height};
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
  const RECT place = WindowPlace();
  window = CreateWindowExW(0, kClassName, WideText(title).c_str(), kStyle, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) {
    LogLine("window could not be made (error %lu)", GetLastError());
    return false;
  }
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
