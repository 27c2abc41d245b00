// One copy of the game per user and display: a lock the OS drops when the process ends in any way.
#pragma once

namespace tavolen::platform::x11 {

// Takes the lock named after the user, the display and the window title.
// Result: false when another running copy holds it; true when this process holds it now (or when the
// lock cannot be made at all, which is logged: a broken lock must not keep the game from starting).
bool TakeSingleCopyLock(const char* title);

// Gives the lock back (closing the process does the same).
void ReleaseSingleCopyLock();

}  // namespace tavolen::platform::x11
