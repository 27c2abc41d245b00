#include "platform/x11/events.h"

#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/core/window_state.h"
#include "platform/x11/display.h"
#include "platform/x11/quit_signals.h"
#include "platform/x11/scan_codes.h"
#include "platform/x11/window.h"
#include "platform/x11/window_scale.h"

namespace tavolen::platform::x11 {
namespace {

// X numbers the wheel's turns as buttons 4 to 7; they are not presses.
constexpr unsigned kFirstWheelButton = 4;
constexpr unsigned kLastWheelButton = 7;

// Result: the game's bit for an X mouse button, or 0 for buttons it does not know.
int ButtonBit(unsigned button) {
  if (button == Button1) return 1;
  if (button == Button3) return core::kMouseRight;
  if (button == Button2) return core::kMouseMiddle;
  return 0;
}

void HandleKey(const XKeyEvent& key) {
  core::NoteKey(key.keycode, DirectInputCode(key.keycode), IsLockKey(key.keycode), key.type == KeyPress);
}

void HandleButton(const XButtonEvent& button) {
  const int x = GamePixel(button.x);
  const int y = GamePixel(button.y);
  if (button.button >= kFirstWheelButton && button.button <= kLastWheelButton) {
    core::NoteMouseMove(x, y);
    return;
  }
  core::NoteMouseButton(ButtonBit(button.button), button.type == ButtonPress, x, y);
}

// Result: true when the event is for the game window (every event the layer asked for is).
bool ForGameWindow(const XEvent& event) {
  return event.xany.window == GameWindow();
}

}  // namespace

bool IsKeyRepeat(const XEvent& event) {
  return event.type == KeyPress && core::IsKeyRepeat(event.xkey.keycode);
}

bool HandleInputEvent(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      HandleKey(event.xkey);
      return true;
    case ButtonPress:
    case ButtonRelease:
      HandleButton(event.xbutton);
      return true;
    case MotionNotify:
      core::NoteMouseMove(GamePixel(event.xmotion.x), GamePixel(event.xmotion.y));
      return true;
    default:
      return false;
  }
}

bool NextEvent(XEvent& event) {
  Display* display = XDisplay();
  if (QuitRequested()) core::CloseGameWindow();
  for (;;) {
    if (display == nullptr || XPending(display) == 0) return false;
    XNextEvent(display, &event);
    // A new keyboard layout: the keys' symbols (Y and N in the question box) are looked up afresh.
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
    if (!ForGameWindow(event) || IsKeyRepeat(event)) continue;
    HandleInputEvent(event);
    HandleWindowEvent(event);
    return true;
  }
}

}  // namespace tavolen::platform::x11

namespace tavolen::platform::os {

void TakeEvents() {
  XEvent event;
  while (x11::NextEvent(event)) {
  }
}

}  // namespace tavolen::platform::os
