// Game pads, read through the kernel's joystick devices (/dev/input/js*). Only a wait for a key listens
// to them, so they are looked for each time one begins: a pad plugged in since then is found.
#pragma once

namespace tavolen::platform::x11 {

inline constexpr int kMostPads = 8;

// Result: the number of open pads' descriptors written to fds (at most capacity), for a wait to watch.
int PadDescriptors(int* fds, int capacity);

}  // namespace tavolen::platform::x11
