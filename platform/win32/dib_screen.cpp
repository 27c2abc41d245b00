// The back screen on the Win32 side: a DIB section, whose pixels the game draws into directly and GDI
// copies to the window at each present, each pixel as a square of the window's whole scale.
#include <windows.h>

#include <algorithm>

#include "platform/core/back_screen.h"
#include "platform/core/os.h"
#include "platform/core/window_scale.h"
#include "platform/log.h"
#include "platform/win32/window.h"

namespace tavolen::platform::win32 {
namespace {

using core::kScreenHeight;
using core::kScreenWidth;

HDC memoryDc = nullptr;
HBITMAP dib = nullptr;
HGDIOBJ previousBitmap = nullptr;
core::Image screen;

}  // namespace

bool StartDibScreen() {
  StopDibScreen();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kScreenWidth;
  info.bmiHeader.biHeight = -kScreenHeight;  // negative: the first row is the top one
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB words, the back screen's own form
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  memoryDc = CreateCompatibleDC(nullptr);
  dib =
      memoryDc != nullptr ? CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0) : nullptr;
  if (dib == nullptr || pixels == nullptr) {
    LogLine("back screen: no DIB section (error %lu)", GetLastError());
    StopDibScreen();
    return false;
  }
  previousBitmap = SelectObject(memoryDc, dib);
  screen = core::Image{static_cast<core::Pixel*>(pixels), kScreenWidth, kScreenHeight, kScreenWidth,
                       core::DrawForm::Copy};
  return true;
}

void StopDibScreen() {
  if (memoryDc != nullptr && previousBitmap != nullptr) SelectObject(memoryDc, previousBitmap);
  if (dib != nullptr) DeleteObject(dib);
  if (memoryDc != nullptr) DeleteDC(memoryDc);
  memoryDc = nullptr;
  dib = nullptr;
  previousBitmap = nullptr;
  screen = core::Image{};
}

void PaintDibScreen(HDC target, const RECT& area) {
  if (memoryDc == nullptr) return;
  const int scale = core::WindowScale();
  if (scale == 1) {
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memoryDc, area.left,
           area.top, SRCCOPY);
    return;
  }
  // The game pixels that the area touches, each drawn as a scale x scale square: a whole factor with
  // COLORONCOLOR copies every pixel, never a blend of two.
  const int left = static_cast<int>(area.left) / scale;
  const int top = static_cast<int>(area.top) / scale;
  const int right = std::min((static_cast<int>(area.right) + scale - 1) / scale, kScreenWidth);
  const int bottom = std::min((static_cast<int>(area.bottom) + scale - 1) / scale, kScreenHeight);
  SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, left * scale, top * scale, (right - left) * scale, (bottom - top) * scale, memoryDc,
             left, top, right - left, bottom - top, SRCCOPY);
}

}  // namespace tavolen::platform::win32

namespace tavolen::platform::os {

core::Image BackScreenPixels() {
  return win32::screen;
}

bool ShowBackScreen() {
  HWND window = win32::GameWindow();
  if (window == nullptr || win32::memoryDc == nullptr) return false;
  HDC dc = GetDC(window);
  if (dc == nullptr) return false;
  const int scale = core::WindowScale();
  win32::PaintDibScreen(dc, RECT{0, 0, core::kScreenWidth * scale, core::kScreenHeight * scale});
  ReleaseDC(window, dc);
  // GDI may batch the copy; the next frame is drawn into the same pixels, so it must be done first.
  GdiFlush();
  return true;
}

}  // namespace tavolen::platform::os
