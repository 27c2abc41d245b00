/*
 * Blocks until a new press: handles what is queued, waits until nothing is held, then pumps until
 * the press count changes; -1 means no usable window or a pump that returned false.
 */
#include "platform/input.h"
#include "platform/x11/input_state.h"
#include "platform/x11/kit_window.h"
#include "platform/x11/pads.h"
#include "platform/x11/pump.h"

namespace tavolen::platform {

int WaitForKey() {
  using namespace x11;
  if (!WindowOpen() || WindowClosed()) return -1;
  FindPads();
  // Presses already queued happened before the wait began.
  DrainEvents();
  DropLatches();
  while (AnythingHeld()) {
    if (!PumpOnce(kLongestWaitMs)) return -1;
  }
  // Read only after the release loop, so presses counted during that loop cannot end the wait.
  const unsigned pressesBefore = PressesSoFar();
  while (PressesSoFar() == pressesBefore) {
    if (!PumpOnce(kLongestWaitMs)) return -1;
  }
  return 0;
}

}  // namespace tavolen::platform
