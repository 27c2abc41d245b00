#include "platform/x11/kit_window.h"

#include <poll.h>

#include <cstdio>

#include "platform/kit.h"
#include "platform/log.h"
#include "platform/tcp.h"
#include "platform/x11/back_screen.h"
#include "platform/x11/display.h"
#include "platform/x11/font_file.h"
#include "platform/x11/frame_pacer.h"
#include "platform/x11/frames.h"
#include "platform/x11/input_state.h"
#include "platform/x11/pads.h"
#include "platform/x11/picture_prefetch.h"
#include "platform/x11/pictures.h"
#include "platform/x11/quit_signals.h"
#include "platform/x11/single_copy.h"
#include "platform/x11/text_atlas.h"
#include "platform/x11/window_setup.h"

namespace tavolen::platform::x11 {
namespace {

constexpr int kLongestMapWaitMs = 1000;

char windowTitle[256] = "Tavolen";
bool windowedWanted = true;
Window window = None;
Cursor blankCursor = None;
bool windowClosed = false;
bool hasFocus = false;
bool mapped = false;
bool mapWaited = false;
bool focusTaken = false;

// Result: milliseconds on a clock that only goes forward.
std::int64_t NowMs() {
  return MonotonicNanoseconds() / 1'000'000;
}

void LoadFont() {
  char path[1024];
  if (!FindFontFile(path, sizeof path)) {
    LogLine("text: no IPAGothic font found (last tried %s); text will not be drawn", path);
    return;
  }
  LogLine("text: font %s", path);
  BuildTextAtlas(path);
}

void CloseEverything() {
  CloseAllNetWork();
  StopPads();
  StopPicturePrefetch();
  FreePictures();
  FreeTextAtlas();
  StopQuitSignals();
  Display* display = XDisplay();
  if (display != nullptr) {
    StopBackScreen();
    if (blankCursor != None) XFreeCursor(display, blankCursor);
    if (window != None) XDestroyWindow(display, window);
  }
  blankCursor = None;
  window = None;
  ResetFrames();
  CloseDisplay();
  ReleaseSingleCopyLock();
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

// Follows the keyboard focus; when it goes elsewhere, the keys held now are released there, unseen.
void NoteFocus(const XFocusChangeEvent& focus) {
  if (!RealFocusChange(focus)) return;
  hasFocus = focus.type == FocusIn;
  if (!hasFocus) ReleaseAllKeys();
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

bool WindowOpen() {
  return window != None;
}

Window GameWindow() {
  return window;
}

bool WindowClosed() {
  return windowClosed;
}

void CloseGameWindow() {
  if (windowClosed || window == None) return;
  windowClosed = true;
  XUnmapWindow(XDisplay(), window);
  XFlush(XDisplay());
}

bool WindowHasFocus() {
  return window != None && hasFocus;
}

void HandleWindowEvent(const XEvent& event) {
  switch (event.type) {
    case FocusIn:
    case FocusOut:
      NoteFocus(event.xfocus);
      break;
    case MapNotify:
      NoteMapped();
      break;
    case UnmapNotify:
      mapped = false;
      break;
    case ClientMessage:
      if (IsCloseRequest(event.xclient)) CloseGameWindow();
      break;
    case Expose:
      if (event.xexpose.count == 0 && !windowClosed) PushBackScreen();
      break;
    default:
      break;
  }
}

bool WaitUntilMapped() {
  if (windowClosed) return false;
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

namespace tavolen::platform {

void ChooseWindowedMode(int windowed) {
  x11::windowedWanted = windowed != 0;
}

void SetWindowTitle(const char* title) {
  std::snprintf(x11::windowTitle, sizeof x11::windowTitle, "%s", title != nullptr ? title : "");
}

int StartKit() {
  using namespace x11;
  if (window != None) return 0;
  OpenLog();
  if (!TakeSingleCopyLock(windowTitle)) {
    LogSecondCopy();
    CloseLog();
    return -1;
  }
  StartPicturePrefetch();
  windowClosed = hasFocus = mapped = mapWaited = focusTaken = false;
  if (!OpenDisplay() || (window = MakeGameWindow(windowTitle)) == None || !StartBackScreen(window)) {
    CloseEverything();
    CloseLog();
    return -1;
  }
  if (!windowedWanted) LogLine("full screen was asked for; the game runs in a window");
  LoadFont();
  StartQuitSignals();
  ResetInput();
  ResetFrames();
  ResetFontSize();
  return 0;
}

int SelectBackScreen() {
  return x11::window != None ? 0 : -1;
}

int SetScreenMode(int width, int height, int, int) {
  // The window is made at this size, centred, and cannot be resized; other sizes are not offered.
  if (x11::window == None || width != x11::kScreenWidth || height != x11::kScreenHeight) return -1;
  return 0;
}

void ShowMouseCursor(int visible) {
  using namespace x11;
  if (window == None) return;
  if (visible != 0) {
    XUndefineCursor(XDisplay(), window);
  } else {
    XDefineCursor(XDisplay(), window, BlankCursor(XDisplay()));
  }
  XFlush(XDisplay());
}

void ShutdownKit() {
  x11::CloseEverything();
  x11::windowClosed = false;
  CloseLog();
}

}  // namespace tavolen::platform
