// The window's own icon (_NET_WM_ICON), so that title bars, task bars and window lists show the game's
// icon however it was started.
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// Hands the game's icons, at each of their sizes, to the window manager through `window`'s
// _NET_WM_ICON property. The pixels are compiled in: nothing is read or decoded.
void SetWindowIcon(Display* display, Window window);

}  // namespace tavolen::platform::x11
