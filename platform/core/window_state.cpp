/*
 * Keeps three flags about the window, which the OS side reports and the rest of the layer polls.
 * Once set, the closed flag is cleared only by ResetWindowState.
 */
#include "platform/core/window_state.h"

#include "platform/core/input_state.h"
#include "platform/core/os.h"

namespace tavolen::platform::core {
namespace {

bool windowOpen = false;
bool windowClosed = false;
bool hasFocus = false;

}  // namespace

void ResetWindowState() {
  windowOpen = windowClosed = hasFocus = false;
}

void NoteWindowOpen(bool open) {
  windowOpen = open;
}

bool WindowOpen() {
  return windowOpen;
}

bool WindowClosed() {
  return windowClosed;
}

void CloseGameWindow() {
  // A second call, or one without an open window, changes nothing.
  if (windowClosed || !windowOpen) return;
  windowClosed = true;
  os::HideWindow();
}

void NoteFocus(bool focused) {
  hasFocus = focused;
  if (!focused) ReleaseKeysAndButtons();
}

bool WindowHasFocus() {
  return windowOpen && hasFocus;
}

}  // namespace tavolen::platform::core
