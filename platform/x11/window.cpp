#include "platform/x11/window.h"

#include <poll.h>

#include "platform/core/os.h"
#include "platform/core/window_state.h"
#include "platform/x11/display.h"
#include "platform/x11/quit_signals.h"
#include "platform/x11/screen_image.h"
#include "platform/x11/window_setup.h"

namespace tavolen::platform::x11 {
namespace {

constexpr int kLongestMapWaitMs = 1000;

Window window = None;
Cursor blankCursor = None;
bool mapped = false;
bool mapWaited = false;
bool focusTaken = false;

// Result: milliseconds on a clock that only goes forward.
std::int64_t NowMs() {
  return os::MonotonicNanoseconds() / 1'000'000;
}

// Result: a cursor without a single visible pixel.
Cursor BlankCursor(Display* display) {
  if (blankCursor != None) return blankCursor;
  const char bits[1] = {0};
  const Pixmap empty = XCreateBitmapFromData(display, window, bits, 1, 1);
  XColor black{};
  blankCursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  return blankCursor;
}

// Result: true for focus changes that move the keyboard to or from this window itself (not the ones
// that grabs, child windows or a focus that follows the pointer cause).
bool RealFocusChange(const XFocusChangeEvent& focus) {
  return focus.mode != NotifyGrab && focus.mode != NotifyUngrab && focus.detail != NotifyInferior &&
         focus.detail != NotifyPointer;
}

// Result: true when the window manager passes on a click on the close box.
bool IsCloseRequest(const XClientMessageEvent& message) {
  return message.message_type == DisplayAtoms().wmProtocols &&
         static_cast<Atom>(message.data.l[0]) == DisplayAtoms().wmDeleteWindow;
}

// The window is on the screen. The first time, it takes the keyboard: without a window manager nobody
// else gives a new window the focus (with one, a new window gets it anyway).
void NoteMapped() {
  mapped = true;
  if (focusTaken) return;
  focusTaken = true;
  XSetInputFocus(XDisplay(), window, RevertToParent, CurrentTime);
  XFlush(XDisplay());
}

}  // namespace

Window GameWindow() {
  return window;
}

void HandleWindowEvent(const XEvent& event) {
  switch (event.type) {
    case FocusIn:
    case FocusOut:
      if (RealFocusChange(event.xfocus)) core::NoteFocus(event.type == FocusIn);
      break;
    case MapNotify:
      NoteMapped();
      break;
    case UnmapNotify:
      mapped = false;
      break;
    case ClientMessage:
      if (IsCloseRequest(event.xclient)) core::CloseGameWindow();
      break;
    case Expose:
      if (event.xexpose.count == 0 && !core::WindowClosed()) PushScreenImage();
      break;
    default:
      break;
  }
}

bool WaitUntilMapped() {
  if (core::WindowClosed()) return false;
  if (mapped || mapWaited) return true;
  mapWaited = true;
  Display* display = XDisplay();
  const std::int64_t deadline = NowMs() + kLongestMapWaitMs;
  XEvent event;
  while (XCheckTypedWindowEvent(display, window, MapNotify, &event) == False) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left));
    XEventsQueued(display, QueuedAfterReading);
  }
  NoteMapped();
  return true;
}

}  // namespace tavolen::platform::x11

namespace tavolen::platform::os {

bool OpenWindow(const char* title) {
  using namespace x11;
  CloseWindow();
  mapped = mapWaited = focusTaken = false;
  if (!OpenDisplay() || (window = MakeGameWindow(title)) == None || !StartScreenImage(window)) return false;
  StartQuitSignals();
  return true;
}

void CloseWindow() {
  using namespace x11;
  StopQuitSignals();
  Display* display = XDisplay();
  if (display != nullptr) {
    StopScreenImage();
    if (blankCursor != None) XFreeCursor(display, blankCursor);
    if (window != None) XDestroyWindow(display, window);
  }
  blankCursor = None;
  window = None;
  CloseDisplay();
}

void HideWindow() {
  using namespace x11;
  if (window == None) return;
  XUnmapWindow(XDisplay(), window);
  XFlush(XDisplay());
}

void ShowCursor(bool visible) {
  using namespace x11;
  if (window == None) return;
  if (visible) {
    XUndefineCursor(XDisplay(), window);
  } else {
    XDefineCursor(XDisplay(), window, BlankCursor(XDisplay()));
  }
  XFlush(XDisplay());
}

}  // namespace tavolen::platform::os
