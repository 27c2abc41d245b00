#include "platform/x11/window_icon.h"

#include <X11/Xatom.h>

#include <array>
#include <cstddef>

#include "platform/icon_pixels.h"

namespace tavolen::platform::x11 {
namespace {

// Result: the number of CARDINALs in _NET_WM_ICON: for each icon its width, its height and its pixels.
constexpr std::size_t PropertyLength() {
  std::size_t length = 0;
  for (const int side : kIconSides)
    length += 2 + static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  return length;
}

// Xlib takes 32-bit property items as longs, whatever the size of a long.
std::array<long, PropertyLength()> iconProperty;

// Result: the number of items written: every icon as width, height and pixels, one after the other.
std::size_t FillProperty() {
  std::size_t used = 0;
  for (const IconPixels& icon : kIcons) {
    iconProperty[used++] = icon.side;
    iconProperty[used++] = icon.side;
    const std::size_t pixels = static_cast<std::size_t>(icon.side) * static_cast<std::size_t>(icon.side);
    for (std::size_t i = 0; i < pixels; ++i) iconProperty[used++] = static_cast<long>(icon.argb[i]);
  }
  return used;
}

}  // namespace

void SetWindowIcon(Display* display, Window window) {
  const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
  const std::size_t length = FillProperty();
  XChangeProperty(display, window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(iconProperty.data()), static_cast<int>(length));
}

}  // namespace tavolen::platform::x11
