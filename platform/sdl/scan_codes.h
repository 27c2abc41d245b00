// The game names keys by DirectInput scan codes (1 Esc, 28 Enter, 200 Up, 208 Down); SDL by USB usage.
#pragma once

#include <SDL2/SDL_scancode.h>

namespace tavolen::platform::sdl {

inline constexpr int kDirectInputCodes = 256;

// Result: the DirectInput scan code (1 to 255) of an SDL scancode, or 0 for a key without one.
int DirectInputCode(SDL_Scancode scancode);

// Result: true for the lock keys (Caps, Num, Scroll, Kana, Kanji) that do not end a wait for a key.
bool IsLockKey(SDL_Scancode scancode);

}  // namespace tavolen::platform::sdl
