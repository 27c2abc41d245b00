#include "platform/input.h"
#include "platform/sdl/input_state.h"
#include "platform/sdl/kit_window.h"
#include "platform/sdl/pads.h"
#include "platform/sdl/pump.h"

namespace tavolen::platform {
namespace {

// Pads are read when events are pumped, not through a descriptor the wait could sleep on.
constexpr int kPadPollMs = 16;

// Result: how long one step of the wait may sleep.
int WaitStepMs() {
  return sdl::PadsOpen() ? kPadPollMs : sdl::kLongestWaitMs;
}

}  // namespace

int WaitForKey() {
  using namespace sdl;
  if (GameWindow() == nullptr || WindowClosed()) return -1;
  StartPads();
  // Presses already queued happened before the wait began.
  DrainEvents();
  DropLatches();
  while (AnythingHeld()) {
    if (!PumpOnce(WaitStepMs())) return -1;
  }
  const unsigned pressesBefore = PressesSoFar();
  while (PressesSoFar() == pressesBefore) {
    if (!PumpOnce(WaitStepMs())) return -1;
  }
  return 0;
}

}  // namespace tavolen::platform
