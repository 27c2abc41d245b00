// The DPI functions of Windows 10 1607 and later are looked up at run time, so the game still starts on
// an older Windows 10, where every window is at 96 dpi.
#include "platform/win32/dpi.h"

#include <algorithm>

#include "platform/core/back_screen.h"
#include "platform/core/window_scale.h"

namespace tavolen::platform::win32 {
namespace {

constexpr UINT kOrdinaryDpi = 96;

using DpiForWindow = UINT(WINAPI*)(HWND);
using FrameForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Result: the function of user32.dll of this name, or nullptr where this Windows lacks it.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                           : nullptr;
}

}  // namespace

UINT WindowDpi(HWND window) {
  static const auto dpiForWindow = User32Function<DpiForWindow>("GetDpiForWindow");
  const UINT dpi = dpiForWindow != nullptr && window != nullptr ? dpiForWindow(window) : 0;
  return dpi != 0 ? dpi : kOrdinaryDpi;
}

int ScaleOfDpi(UINT dpi) {
  return std::clamp(static_cast<int>(dpi / kOrdinaryDpi), 1, core::kLargestScale);
}

RECT FrameAround(int width, int height, UINT dpi) {
  static const auto frameForDpi = User32Function<FrameForDpi>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, width, height};
  if (frameForDpi == nullptr || !frameForDpi(&frame, kWindowStyle, FALSE, 0, dpi))
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  return frame;
}

void ChooseScale(UINT dpi, const RECT& workArea) {
  const RECT frame = FrameAround(0, 0, dpi);
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  core::SetWindowScale(core::FittingScale(ScaleOfDpi(dpi), workArea.right - workArea.left - frameWidth,
                                          workArea.bottom - workArea.top - frameHeight));
}

}  // namespace tavolen::platform::win32
