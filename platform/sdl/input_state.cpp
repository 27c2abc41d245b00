/*
 * Folds SDL's key, mouse and pad events into one shared record that the game reads by polling.
 * HandleInputEvent updates what is held, and a press also sets a latch and may raise the press
 * count. CheckKey and GetMouseButtons combine held state with latches and clear the latches they
 * read. The record has no lock, so events and reads must stay on one thread.
 */
#include "platform/sdl/input_state.h"

#include <array>

#include "platform/input.h"
#include "platform/sdl/back_screen.h"
#include "platform/sdl/scan_codes.h"

namespace tavolen::platform::sdl {
namespace {

struct InputState {
  std::array<bool, kDirectInputCodes> keyHeld{};
  std::array<bool, kDirectInputCodes> keyLatched{};
  std::array<bool, SDL_NUM_SCANCODES> scancodeHeld{};  // every key, with a DirectInput code or not
  int buttonsHeld = 0;                                 // bit 0 left, bit 1 right, bit 2 middle
  int buttonsLatched = 0;
  int padButtonsHeld = 0;
  int mouseX = 0;
  int mouseY = 0;
  // Unsigned, so it wraps to 0 on overflow; test it for being different from an earlier value, not
  // for being larger.
  unsigned presses = 0;
};

InputState input;

// Result: the game's bit for an SDL mouse button, or 0 for buttons it does not know.
int ButtonBit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  if (button == SDL_BUTTON_MIDDLE) return 4;
  return 0;
}

void HandleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) return;
  const bool down = key.state == SDL_PRESSED;
  const SDL_Scancode scancode = key.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  // Recorded before the DirectInput lookup, so a key without such a code still counts in
  // AnythingHeld.
  input.scancodeHeld[static_cast<std::size_t>(scancode)] = down;
  if (down && !IsLockKey(scancode)) ++input.presses;
  const int code = DirectInputCode(scancode);
  if (code == 0) return;
  const auto index = static_cast<std::size_t>(code);
  input.keyHeld[index] = down;
  if (down) input.keyLatched[index] = true;
}

void HandleButton(const SDL_MouseButtonEvent& button) {
  const int bit = ButtonBit(button.button);
  input.mouseX = button.x;
  input.mouseY = button.y;
  if (button.state == SDL_RELEASED) {
    // The latch stays set: a left click that came and went between two reads gives 0 | 1 = 1 once,
    // then 0.
    input.buttonsHeld &= ~bit;
    return;
  }
  input.buttonsHeld |= bit;
  input.buttonsLatched |= bit;
  // A press outside the window still sets its held and latched bits; only the count leaves it out.
  const bool inside = button.x >= 0 && button.x < kScreenWidth && button.y >= 0 && button.y < kScreenHeight;
  if (inside) ++input.presses;
}

// Buttons of all pads share one count: with two down it is 2, and AnythingHeld stays true until
// both are up. A release at 0 changes nothing, so the count cannot go negative.
void HandlePadButton(bool down) {
  if (down) {
    ++input.padButtonsHeld;
    ++input.presses;
  } else if (input.padButtonsHeld > 0) {
    --input.padButtonsHeld;
  }
}

}  // namespace

void ResetInput() {
  input = InputState{};
}

bool HandleInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event.button);
      return true;
    case SDL_MOUSEMOTION:
      input.mouseX = event.motion.x;
      input.mouseY = event.motion.y;
      return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      HandlePadButton(event.type == SDL_JOYBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

void DropLatches() {
  input.keyLatched.fill(false);
  input.buttonsLatched = 0;
}

bool AnythingHeld() {
  if (input.buttonsHeld != 0 || input.padButtonsHeld > 0) return true;
  for (std::size_t scancode = 0; scancode < input.scancodeHeld.size(); ++scancode) {
    if (input.scancodeHeld[scancode] && !IsLockKey(static_cast<SDL_Scancode>(scancode))) return true;
  }
  return false;
}

unsigned PressesSoFar() {
  return input.presses;
}

}  // namespace tavolen::platform::sdl

namespace tavolen::platform {

int CheckKey(int scanCode) {
  if (scanCode <= 0 || scanCode >= sdl::kDirectInputCodes) return 0;
  const auto index = static_cast<std::size_t>(scanCode);
  const bool held = sdl::input.keyHeld[index] || sdl::input.keyLatched[index];
  // Cleared even while the key is down; keyHeld goes on answering 1 until the release.
  sdl::input.keyLatched[index] = false;
  return held ? 1 : 0;
}

int GetMouseButtons() {
  const int buttons = sdl::input.buttonsHeld | sdl::input.buttonsLatched;
  sdl::input.buttonsLatched = 0;
  return buttons;
}

void GetMousePosition(int* x, int* y) {
  if (x != nullptr) *x = sdl::input.mouseX;
  if (y != nullptr) *y = sdl::input.mouseY;
}

}  // namespace tavolen::platform
