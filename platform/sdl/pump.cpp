#include "platform/sdl/pump.h"

#include "platform/kit.h"
#include "platform/sdl/back_screen.h"
#include "platform/sdl/event_wait.h"
#include "platform/sdl/frames.h"
#include "platform/sdl/input_state.h"
#include "platform/sdl/kit_window.h"
#include "platform/sdl/pads.h"
#include "platform/tcp.h"

namespace tavolen::platform::sdl {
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

void HandleWindowEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    CloseGameWindow();
  } else if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) CloseGameWindow();
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED && !WindowClosed()) PushBackScreen();
  }
}

}  // namespace

bool NextEvent(SDL_Event& event) {
  if (SDL_PollEvent(&event) == 0) return false;
  if (HandleInputEvent(event)) NoteInput();
  HandlePadDevice(event);
  HandleWindowEvent(event);
  return true;
}

void DrainEvents() {
  SDL_Event event;
  while (NextEvent(event)) {
  }
}

bool PumpOnce(int waitMs) {
  WaitForActivity(waitMs);
  DrainEvents();
  ServiceNetwork();
  return !WindowClosed();
}

}  // namespace tavolen::platform::sdl

namespace tavolen::platform {

int ProcessMessage() {
  using namespace sdl;
  if (GameWindow() == nullptr || WindowClosed()) return 1;
  DropLatches();
  if (Idle()) WaitForActivity(kLongestWaitMs);
  DrainEvents();
  ServiceNetwork();
  // Without the focus the game stands still; events and the network are still looked after.
  while (!WindowClosed() && !WindowHasFocus()) PumpOnce(kLongestWaitMs);
  return WindowClosed() ? 1 : 0;
}

}  // namespace tavolen::platform
