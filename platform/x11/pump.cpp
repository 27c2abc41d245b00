#include "platform/x11/pump.h"

#include "platform/kit.h"
#include "platform/tcp.h"
#include "platform/x11/display.h"
#include "platform/x11/event_wait.h"
#include "platform/x11/frames.h"
#include "platform/x11/input_state.h"
#include "platform/x11/kit_window.h"
#include "platform/x11/pads.h"
#include "platform/x11/quit_signals.h"

namespace tavolen::platform::x11 {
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

// Result: true when the event is for the game window (every event the layer asked for is).
bool ForGameWindow(const XEvent& event) {
  return event.xany.window == GameWindow();
}

}  // namespace

bool NextEvent(XEvent& event) {
  Display* display = XDisplay();
  if (QuitRequested()) CloseGameWindow();
  for (;;) {
    if (display == nullptr || XPending(display) == 0) return false;
    XNextEvent(display, &event);
    // A new keyboard layout: the keys' symbols (Y and N in the question box) are looked up afresh.
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
    if (!ForGameWindow(event) || IsKeyRepeat(event)) continue;
    if (HandleInputEvent(event)) NoteInput();
    HandleWindowEvent(event);
    return true;
  }
}

void DrainEvents() {
  XEvent event;
  while (NextEvent(event)) {
  }
}

void ServiceDevices() {
  ServicePads();
  ServiceNetwork();
}

bool PumpOnce(int waitMs) {
  WaitForActivity(waitMs);
  DrainEvents();
  ServiceDevices();
  return !WindowClosed();
}

}  // namespace tavolen::platform::x11

namespace tavolen::platform {

int ProcessMessage() {
  using namespace x11;
  if (!WindowOpen() || WindowClosed()) return 1;
  DropLatches();
  if (Idle()) WaitForActivity(kLongestWaitMs);
  DrainEvents();
  ServiceDevices();
  // Without the focus the game stands still; events and the network are still looked after.
  while (!WindowClosed() && !WindowHasFocus()) PumpOnce(kLongestWaitMs);
  return WindowClosed() ? 1 : 0;
}

}  // namespace tavolen::platform
