// Waking the pump from another thread: an eventfd that every wait watches beside the display.
#pragma once

namespace tavolen::platform::x11 {

// Result: the descriptor that is readable while a wake is pending (-1 when none could be made). Made at
// the first call and kept until the process ends, so a late wake from another thread never writes to a
// closed or reused descriptor.
int PumpWakeDescriptor();

// Takes a pending wake, so that the next wait sleeps again.
void TakePumpWake();

}  // namespace tavolen::platform::x11
