/*
 * Wakes are added to one eventfd counter shared by all threads, and the waiting side resets it.
 */
#include "platform/x11/pump_wake.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/core/os.h"

namespace tavolen::platform::x11 {

int PumpWakeDescriptor() {
  static const int descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return descriptor;
}

// One read returns the whole count and zeroes it, so three wakes are taken together; with none
// pending the non-blocking read returns at once.
void TakePumpWake() {
  std::uint64_t wakes = 0;
  if (PumpWakeDescriptor() >= 0) [[maybe_unused]]
    const ssize_t taken = read(PumpWakeDescriptor(), &wakes, sizeof wakes);
}

}  // namespace tavolen::platform::x11

namespace tavolen::platform::os {

void WakeWaits() {
  const std::uint64_t one = 1;
  if (x11::PumpWakeDescriptor() >= 0) [[maybe_unused]]
    const ssize_t written = write(x11::PumpWakeDescriptor(), &one, sizeof one);
}

}  // namespace tavolen::platform::os
