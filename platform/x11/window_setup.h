// Making the game's window: centred on the desktop, fixed in size, named, and known to the window
// manager as a window whose close box asks rather than kills.
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// Creates the 840x640 window with the title (UTF-8), selects the events the layer needs and asks for it
// to be shown. Result: the window, or None (logged).
Window MakeGameWindow(const char* title);

}  // namespace tavolen::platform::x11
