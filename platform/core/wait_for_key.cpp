/*
 * Blocks until a press that comes after the call and returns 0, or returns -1 when there is no
 * open window.
 */
#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/core/pump.h"
#include "platform/core/window_state.h"
#include "platform/input.h"

namespace tavolen::platform {

int WaitForKey() {
  using namespace core;
  if (!WindowOpen() || WindowClosed()) return -1;
  os::FindPads();
  // Presses already queued happened before the wait began.
  os::TakeEvents();
  DropLatches();
  while (AnythingHeld()) {
    if (!PumpOnce(kLongestWaitMs)) return -1;
  }
  // Counted only once everything is released, so presses made during that first wait do not end
  // the second.
  const unsigned pressesBefore = PressesSoFar();
  while (PressesSoFar() == pressesBefore) {
    if (!PumpOnce(kLongestWaitMs)) return -1;
  }
  return 0;
}

}  // namespace tavolen::platform
