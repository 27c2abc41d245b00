// The game names keys by DirectInput scan codes (1 Esc, 28 Enter, 200 Up, 208 Down); the X server by key
// codes, which on today's servers (evdev and libinput keymaps, Xvfb, Xwayland) are the kernel's input key
// numbers plus 8.
#pragma once

namespace tavolen::platform::x11 {

// Result: the DirectInput scan code (1 to 255) of an X key code, or 0 for a key without one.
int DirectInputCode(unsigned keyCode);

// Result: true for the lock keys (Caps, Num, Scroll, Kana, Kanji) that do not end a wait for a key.
bool IsLockKey(unsigned keyCode);

}  // namespace tavolen::platform::x11
