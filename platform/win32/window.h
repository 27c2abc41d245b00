// The game window on the Win32 side: its class, its life, and the messages that are not input.
#pragma once

#include <windows.h>

namespace tavolen::platform::win32 {

// Result: the game window, or nullptr while it is not open.
HWND GameWindow();

// Gives the window the game's icon in its small and large sizes for the window's dpi (again when the dpi
// changes); FreeWindowIcons destroys them once the window has gone.
void SetWindowIcons(HWND window);
void FreeWindowIcons();

// Makes the back screen: a top-down 32-bit DIB section of 840x640 selected into a memory DC. Result: true
// when it is ready (the reason is logged otherwise).
bool StartDibScreen();
void StopDibScreen();

// Copies the part of the window inside area (window pixels) from the back screen onto the window's device
// context, at the window's scale.
void PaintDibScreen(HDC target, const RECT& area);

// Passes a key, button or pointer message to the input state (positions in game pixels), and releases
// what the window no longer follows when another window takes the mouse or the keys. Result: true when
// the message needs nothing more (false for messages DefWindowProc must see too, such as Alt+F4).
bool HandleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tavolen::platform::win32
