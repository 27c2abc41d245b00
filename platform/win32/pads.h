// Game pads, read through the joystick functions of winmm. Only a wait for a key listens to them, so they
// are looked for each time one begins: a pad plugged in since then is found. Pads are polled, so while
// one is open and the window is active the waits wake every few milliseconds to look at it.
#pragma once

namespace tavolen::platform::win32 {

// How long a wait may sleep while a pad is open, in milliseconds.
inline constexpr int kPadPollMs = 16;

// Result: true while at least one pad is open.
bool PadsOpen();

}  // namespace tavolen::platform::win32
