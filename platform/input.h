// Keyboard and mouse, read as state rather than as events.
#pragma once

namespace tavolen::platform {

// Keys by their DirectInput scan codes.
inline constexpr int kKeyEscape = 1;
inline constexpr int kKeyEnter = 28;
inline constexpr int kKeyUp = 200;
inline constexpr int kKeyDown = 208;

// Bit of the mouse button state that stands for the left button.
inline constexpr int kMouseLeft = 1;

// Result: nonzero while the key with this scan code is held down (a press and release that both fell
// between two tests reads as held once, at the next test), else 0.
int CheckKey(int scanCode);

// Result: the bit set of the mouse buttons held down now (bit 0 the left button), latched like keys.
int GetMouseButtons();

// Writes the cursor position in drawing-area pixels; it may lie outside 0..839 x 0..639.
void GetMousePosition(int* x, int* y);

// Waits until no key or button is held, then for a key, a pad button or a click inside the window.
// Result: 0 after such a press; -1 at once when the window has been closed.
int WaitForKey();

}  // namespace tavolen::platform
