// The window and the program's life cycle: the part of the platform layer that start-up, the menus
// and the match loop use to open the window, pump its messages and close it again.
#pragma once

namespace tavolen::platform {

// Asks for a window rather than full screen. Call before StartKit; the game never runs full screen.
void ChooseWindowedMode(int windowed);

// Sets the window's caption. Call before StartKit; the caption also names the single-copy lock.
void SetWindowTitle(const char* title);

// Starts the layer: Log.txt begun afresh in the working directory, a second copy refused, the window,
// drawing and input made ready. Result: 0 when ready; -1 otherwise (nothing is shown then).
int StartKit();

// Makes the off-screen back screen the drawing target. Result: 0 on success, -1 otherwise.
int SelectBackScreen();

// Sets the drawing area and the window's client area. Result: 0 when the mode was set, -1 otherwise.
int SetScreenMode(int width, int height, int bitsPerPixel, int refreshRate);

// Shows (1) or hides (0) the mouse cursor over the window.
void ShowMouseCursor(int visible);

// Handles the window's pending events and services the network. While the window lacks input focus it
// keeps handling them and does not return until the window has focus again or is closed.
// Result: 0 while the program may go on; nonzero from the moment the window has been closed, for good.
int ProcessMessage();

// Ends the pump's current or next sleep at once, so that the game draws its next frame without waiting
// for an input event. Safe to call from any thread: a helper thread calls it when it has an answer for
// the game.
void WakePump();

// Closes every network connection, releases pictures, fonts and input, and destroys the window.
void ShutdownKit();

}  // namespace tavolen::platform
