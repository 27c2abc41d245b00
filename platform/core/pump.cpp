#include "platform/core/pump.h"

#include "platform/core/frames.h"
#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/core/window_state.h"
#include "platform/kit.h"
#include "platform/tcp.h"

namespace tavolen::platform::core {
namespace {

// Presents in a row that repeated the last frame, with no input between them, after which the pump
// sleeps until something happens rather than letting the game draw the same frame 60 times a second.
constexpr int kRepeatsBeforeIdle = 3;

long long presentsAtLastPump = -1;

// Result: true when the game has shown the same frame for a while and nothing can change it but an
// event, or when it pumps again without having presented (a wait for a client or for the peer to go):
// then only an event can end the wait. While a key or button is held the frames go on, so every frame's
// test still sees the hold.
bool Idle() {
  const bool waiting = PresentsSoFar() == presentsAtLastPump;
  presentsAtLastPump = PresentsSoFar();
  return (waiting || RepeatedPresents() >= kRepeatsBeforeIdle) && !AnythingHeld();
}

}  // namespace

void ServiceDevices() {
  os::ServicePads();
  ServiceNetwork();
}

bool PumpOnce(int waitMs) {
  os::WaitForActivity(waitMs);
  os::TakeEvents();
  ServiceDevices();
  return !WindowClosed();
}

}  // namespace tavolen::platform::core

namespace tavolen::platform {

int ProcessMessage() {
  using namespace core;
  if (!WindowOpen() || WindowClosed()) return 1;
  DropLatches();
  if (Idle()) os::WaitForActivity(kLongestWaitMs);
  os::TakeEvents();
  ServiceDevices();
  // Without the focus the game stands still; events and the network are still looked after.
  while (!WindowClosed() && !WindowHasFocus()) PumpOnce(kLongestWaitMs);
  return WindowClosed() ? 1 : 0;
}

void WakePump() {
  os::WakeWaits();
}

}  // namespace tavolen::platform
