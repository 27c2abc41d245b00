// The game names keys by DirectInput scan codes (1 Esc, 28 Enter, 200 Up, 208 Down). A key message of
// Windows carries the key's set-1 scan code and a flag for the extended keys (those sent with an 0xE0
// prefix), to which DirectInput adds 0x80.
#pragma once

namespace tavolen::platform::win32 {

// Result: the DirectInput code (1 to 255) of a key message's scan code, extended flag and virtual key,
// or 0 for a key without one.
int DirectInputCode(unsigned scanCode, bool extended, unsigned virtualKey);

// Result: the number that tells every physical key apart (below core::kOsKeys), or core::kOsKeys for a
// message without a scan code.
unsigned OsKeyOf(unsigned scanCode, bool extended);

// Result: true for the lock keys (Caps, Num, Scroll, Kana, Kanji and the Japanese mode keys) that do not
// end a wait for a key.
bool IsLockKey(unsigned virtualKey);

}  // namespace tavolen::platform::win32
