// Drawing on the back screen: pictures, text and the present that shows a frame.
#pragma once

#include <cstdint>

namespace tavolen::platform {

using Colour = std::uint32_t;

// Result: the colour value for the given red, green and blue (each 0 to 255).
Colour ColourOf(int red, int green, int blue);

// Fills the whole back screen with black. Result: 0 on success, -1 otherwise.
int ClearScreen();

// Shows the back screen in the window, then waits for the next 1/60 s tick. The back screen keeps its
// contents. Result: 0 on success, -1 otherwise.
int Present();

// Loads a PNG picture by a path relative to the working directory; a failure is written to Log.txt.
// Result: the picture's handle (0 or more), or -1 when the file is missing or cannot be decoded.
int LoadPicture(const char* path);

// Draws a whole picture at its own size with its top-left corner at (x, y), with transparency: an
// alpha channel is honoured, and in a picture without one pure black is not drawn. Handle -1 draws nothing.
void DrawPicture(int x, int y, int handle);

// Draws a whole picture scaled to the rectangle from (left, top) to (right, bottom), with transparency.
void DrawPictureStretched(int left, int top, int right, int bottom, int handle);

// Sets the size in pixels (16 or 32) of the text drawn from now on. Text starts at size 16.
void SetFontSize(int size);

// Draws UTF-8 text up to its first zero byte, top-left at (x, y), in the current size, not anti-aliased.
void DrawText(int x, int y, const char* text, Colour colour);

}  // namespace tavolen::platform
