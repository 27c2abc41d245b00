// The window's scale on a HiDPI desktop. The program is per-monitor DPI aware (its manifest says so), so
// Windows does not stretch it: the window asks for the largest whole scale that fits, as the Linux window
// does, and the game still draws and reads the mouse in its 840x640 pixels.
#pragma once

#include <windows.h>

namespace tavolen::platform::win32 {

// Window styles of the game window: a title bar, a close box and a minimise box, no sizing border.
inline constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Result: the dots per inch that Windows scales this window by (96 where the system cannot say).
UINT WindowDpi(HWND window);

// Result: the whole scale that dpi asks for (dpi / 96, rounded down, from 1 to the largest looked at).
int ScaleOfDpi(UINT dpi);

// Result: the window's outer rectangle around a client area of width x height whose top-left corner is
// at (0, 0), at dpi (so left and top are negative: the frame before the client area).
RECT FrameAround(int width, int height, UINT dpi);

// Sets the window's scale for a window at dpi on the monitor whose work area is given: the largest whole
// scale up to the dpi's that lets the whole window, frame and all, fit that work area.
void ChooseScale(UINT dpi, const RECT& workArea);

}  // namespace tavolen::platform::win32
