// The game's icon on its window's title bar and in the task bar: the program's own icon resource, in the
// sizes the window's dpi asks for (the generator's drawing at 16 to 256 pixels), or where the program has
// no such resource, the icon pixels that the picture generator draws for the window (the same drawing).
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/icon_pixels.h"
#include "platform/win32/dpi.h"
#include "platform/win32/window.h"

namespace tavolen::platform::win32 {
namespace {

HICON smallIcon = nullptr;
HICON bigIcon = nullptr;

// Result: an icon of the pixels (their alpha kept), or nullptr.
HICON MakeIcon(const IconPixels& icon) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = icon.side;
  header.bV5Height = -icon.side;  // top row first, as the pixels are
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour =
      CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (colour == nullptr || bits == nullptr) return nullptr;
  const auto pixelCount = static_cast<std::size_t>(icon.side) * static_cast<std::size_t>(icon.side);
  std::memcpy(bits, icon.argb, pixelCount * sizeof(std::uint32_t));
  // The mask is all zero: the alpha channel alone says what shows.
  const std::vector<BYTE> zeros(static_cast<std::size_t>((icon.side + 15) / 16 * 2 * icon.side), 0);
  HBITMAP mask = CreateBitmap(icon.side, icon.side, 1, 1, zeros.data());
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON made = mask != nullptr ? CreateIconIndirect(&info) : nullptr;
  if (mask != nullptr) DeleteObject(mask);
  DeleteObject(colour);
  return made;
}

// Result: the program's icon resource at side x side pixels (the nearest size it holds, scaled), or
// nullptr when the program has none.
HICON ResourceIcon(int side) {
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
}

}  // namespace

void SetWindowIcons(HWND window) {
  FreeWindowIcons();
  // 16 pixels at 96 dpi for the title bar, 32 for the task bar and Alt+Tab; more at a larger dpi.
  const int dpi = static_cast<int>(WindowDpi(window));
  smallIcon = ResourceIcon(16 * dpi / 96);
  bigIcon = ResourceIcon(32 * dpi / 96);
  if (smallIcon == nullptr) smallIcon = MakeIcon(kIcons[0]);
  if (bigIcon == nullptr) bigIcon = MakeIcon(kIcons[kIconCount - 1]);
  if (smallIcon != nullptr) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  if (bigIcon != nullptr) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
}

void FreeWindowIcons() {
  if (smallIcon != nullptr) DestroyIcon(smallIcon);
  if (bigIcon != nullptr) DestroyIcon(bigIcon);
  smallIcon = nullptr;
  bigIcon = nullptr;
}

}  // namespace tavolen::platform::win32
