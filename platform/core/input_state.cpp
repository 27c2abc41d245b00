/*
 * Keeps one shared record of what is held, which presses are still untested, and how many presses
 * there were. The OS side writes it through the Note functions; CheckKey and GetMouseButtons read
 * it and clear the latches they report. Held state and latch are separate, so a release does not
 * erase a press not yet tested.
 */
#include "platform/core/input_state.h"

#include <array>
#include <cstdint>

#include "platform/core/back_screen.h"
#include "platform/core/frames.h"
#include "platform/input.h"

namespace tavolen::platform::core {
namespace {

enum KeyHold : std::uint8_t { kUp, kHeld, kHeldLock };

struct InputState {
  std::array<bool, kDirectInputCodes> keyHeld{};
  std::array<bool, kDirectInputCodes> keyLatched{};
  std::array<KeyHold, kOsKeys> osKeyHeld{};  // every key, with a DirectInput code or not
  int buttonsHeld = 0;                       // bit 0 left, bit 1 right, bit 2 middle
  int buttonsLatched = 0;
  int padButtonsHeld = 0;
  int mouseX = 0;
  int mouseY = 0;
  unsigned presses = 0;
};

InputState input;

}  // namespace

void ResetInput() {
  input = InputState{};
}

bool IsKeyRepeat(unsigned osKey) {
  return osKey < kOsKeys && input.osKeyHeld[osKey] != kUp;
}

void NoteKey(unsigned osKey, int directInputCode, bool lockKey, bool down) {
  NoteInput();
  if (osKey >= kOsKeys) return;
  input.osKeyHeld[osKey] = !down ? kUp : lockKey ? kHeldLock : kHeld;
  // Counted before the scan code check below, so a key without a code still ends a wait, though
  // CheckKey cannot see it.
  if (down && !lockKey) ++input.presses;
  if (directInputCode <= 0 || directInputCode >= kDirectInputCodes) return;
  const auto index = static_cast<std::size_t>(directInputCode);
  input.keyHeld[index] = down;
  if (down) input.keyLatched[index] = true;
}

void NoteMouseButton(int bit, bool down, int x, int y) {
  NoteMouseMove(x, y);
  if (!down) {
    input.buttonsHeld &= ~bit;
    return;
  }
  input.buttonsHeld |= bit;
  input.buttonsLatched |= bit;
  const bool inside = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  if (inside) ++input.presses;
}

void NoteMouseMove(int x, int y) {
  NoteInput();
  input.mouseX = x;
  input.mouseY = y;
}

void NotePadButton(bool down, bool pressedNow) {
  NoteInput();
  if (down) {
    // Buttons are counted, not told apart: with two down, one release leaves 1 and AnythingHeld
    // stays true.
    ++input.padButtonsHeld;
    if (pressedNow) ++input.presses;
  } else if (input.padButtonsHeld > 0) {
    --input.padButtonsHeld;
  }
}

void ReleaseKeysAndButtons() {
  input.keyHeld.fill(false);
  // Otherwise the next press of a key whose release went elsewhere would pass for an auto-repeat
  // in IsKeyRepeat.
  input.osKeyHeld.fill(kUp);
  input.buttonsHeld = 0;
}

void NoteButtonsHeld(int bits) {
  NoteInput();
  input.buttonsHeld = bits & (1 | kMouseRight | kMouseMiddle);
}

void DropLatches() {
  input.keyLatched.fill(false);
  input.buttonsLatched = 0;
}

bool AnythingHeld() {
  if (input.buttonsHeld != 0 || input.padButtonsHeld > 0) return true;
  for (const KeyHold hold : input.osKeyHeld) {
    // kHeldLock is passed over here, though IsKeyRepeat counts it as held.
    if (hold == kHeld) return true;
  }
  return false;
}

unsigned PressesSoFar() {
  return input.presses;
}

}  // namespace tavolen::platform::core

namespace tavolen::platform {

int CheckKey(int scanCode) {
  if (scanCode <= 0 || scanCode >= core::kDirectInputCodes) return 0;
  const auto index = static_cast<std::size_t>(scanCode);
  const bool held = core::input.keyHeld[index] || core::input.keyLatched[index];
  // A key pressed and released between tests gives 1, then 0. Clearing the latch while the key is
  // still down keeps a tested press from reading as held again after its release.
  core::input.keyLatched[index] = false;
  return held ? 1 : 0;
}

int GetMouseButtons() {
  const int buttons = core::input.buttonsHeld | core::input.buttonsLatched;
  core::input.buttonsLatched = 0;
  return buttons;
}

void GetMousePosition(int* x, int* y) {
  if (x != nullptr) *x = core::input.mouseX;
  if (y != nullptr) *y = core::input.mouseY;
}

}  // namespace tavolen::platform
