/*
 * Turns X key, button and motion events into state that the game polls. A press sets a held flag,
 * cleared by the release, and a latch, cleared by the poll or by DropLatches, so a tap that falls
 * between two polls is still seen once. The press counter runs beside them and is not changed by
 * polling.
 */
#include "platform/x11/input_state.h"

#include <array>

#include "platform/input.h"
#include "platform/x11/back_screen.h"
#include "platform/x11/scan_codes.h"

namespace tavolen::platform::x11 {
namespace {

// X numbers the wheel's turns as buttons 4 to 7; they are not presses.
constexpr unsigned kFirstWheelButton = 4;
constexpr unsigned kLastWheelButton = 7;

struct InputState {
  std::array<bool, kDirectInputCodes> keyHeld{};
  std::array<bool, kDirectInputCodes> keyLatched{};
  std::array<bool, kXKeyCodes> keyCodeHeld{};  // every key, with a DirectInput code or not
  int buttonsHeld = 0;                         // bit 0 left, bit 1 right, bit 2 middle
  int buttonsLatched = 0;
  int padButtonsHeld = 0;
  int mouseX = 0;
  int mouseY = 0;
  unsigned presses = 0;
};

InputState input;

// Result: the game's bit for an X mouse button, or 0 for buttons it does not know.
int ButtonBit(unsigned button) {
  if (button == Button1) return 1;
  if (button == Button3) return 2;
  if (button == Button2) return 4;
  return 0;
}

void HandleKey(const XKeyEvent& key) {
  const bool down = key.type == KeyPress;
  if (key.keycode >= kXKeyCodes) return;
  // Recorded before the DirectInput lookup, so keys without such a code still count in IsKeyRepeat
  // and AnythingHeld.
  input.keyCodeHeld[key.keycode] = down;
  if (down && !IsLockKey(key.keycode)) ++input.presses;
  const int code = DirectInputCode(key.keycode);
  if (code == 0) return;
  const auto index = static_cast<std::size_t>(code);
  input.keyHeld[index] = down;
  if (down) input.keyLatched[index] = true;
}

void HandleButton(const XButtonEvent& button) {
  input.mouseX = button.x;
  input.mouseY = button.y;
  // Wheel turns update the position above but set no bit and count no press.
  if (button.button >= kFirstWheelButton && button.button <= kLastWheelButton) return;
  const int bit = ButtonBit(button.button);
  if (button.type == ButtonRelease) {
    input.buttonsHeld &= ~bit;
    return;
  }
  input.buttonsHeld |= bit;
  input.buttonsLatched |= bit;
  // While a button is held, X also reports events outside the window, so a second press there can
  // have x = -5; it sets its bits but is not counted.
  const bool inside = button.x >= 0 && button.x < kScreenWidth && button.y >= 0 && button.y < kScreenHeight;
  if (inside) ++input.presses;
}

}  // namespace

void ResetInput() {
  input = InputState{};
}

bool IsKeyRepeat(const XEvent& event) {
  // Ask this before HandleInputEvent takes the same event: that marks the key as held, and a first
  // press would look like a repeat.
  return event.type == KeyPress && event.xkey.keycode < kXKeyCodes && input.keyCodeHeld[event.xkey.keycode];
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
      input.mouseX = event.xmotion.x;
      input.mouseY = event.xmotion.y;
      return true;
    default:
      return false;
  }
}

// Latches stay, so a tap made just before can still be read once; mouse and pad buttons keep their
// state.
void ReleaseAllKeys() {
  input.keyHeld.fill(false);
  input.keyCodeHeld.fill(false);
}

void NotePadButton(bool down, bool pressedNow) {
  if (down) {
    ++input.padButtonsHeld;
    if (pressedNow) ++input.presses;
  } else if (input.padButtonsHeld > 0) {
    --input.padButtonsHeld;
  }
}

void DropLatches() {
  input.keyLatched.fill(false);
  input.buttonsLatched = 0;
}

bool AnythingHeld() {
  if (input.buttonsHeld != 0 || input.padButtonsHeld > 0) return true;
  for (unsigned keyCode = 0; keyCode < input.keyCodeHeld.size(); ++keyCode) {
    if (input.keyCodeHeld[keyCode] && !IsLockKey(keyCode)) return true;
  }
  return false;
}

unsigned PressesSoFar() {
  return input.presses;
}

}  // namespace tavolen::platform::x11

namespace tavolen::platform {

int CheckKey(int scanCode) {
  if (scanCode <= 0 || scanCode >= x11::kDirectInputCodes) return 0;
  const auto index = static_cast<std::size_t>(scanCode);
  // For a tap, the press sets both flags and the release clears keyHeld; the first call returns 1
  // from the latch, the next 0. A key still down keeps returning 1.
  const bool held = x11::input.keyHeld[index] || x11::input.keyLatched[index];
  x11::input.keyLatched[index] = false;
  return held ? 1 : 0;
}

int GetMouseButtons() {
  // With right held and left just clicked, this gives 2 | 1 = 3 once, then 2.
  const int buttons = x11::input.buttonsHeld | x11::input.buttonsLatched;
  x11::input.buttonsLatched = 0;
  return buttons;
}

void GetMousePosition(int* x, int* y) {
  if (x != nullptr) *x = x11::input.mouseX;
  if (y != nullptr) *y = x11::input.mouseY;
}

}  // namespace tavolen::platform
