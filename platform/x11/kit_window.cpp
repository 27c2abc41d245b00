#include "platform/x11/kit_window.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "platform/log.h"
#include "platform/tcp.h"
#include "platform/x11/back_screen.h"
#include "platform/x11/display.h"
#include "platform/x11/event_wait.h"
#include "platform/x11/font_file.h"
#include "platform/x11/frames.h"
#include "platform/x11/input_state.h"
#include "platform/x11/pads.h"
#include "platform/x11/picture_prefetch.h"
#include "platform/x11/pictures.h"
#include "platform/x11/quit_signals.h"
#include "platform/x11/single_copy.h"
#include "platform/x11/text_atlas.h"

namespace tavolen::platform::x11 {
namespace {

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | FocusChangeMask | ExposureMask | StructureNotifyMask;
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

// Result: where the client area starts along one axis of the desktop: centred, but moved so that its
// top-left corner stays on the desktop when the desktop is the smaller.
int CentredStart(int desktopStart, int desktopSize, int windowSize) {
  return desktopStart + std::max(0, (desktopSize - windowSize) / 2);
}

// Result: the part of the screen that windows may use (the window manager's work area, else the screen).
XRectangle UsableArea(Display* display) {
  const int screen = DefaultScreen(display);
  XRectangle area{0, 0, static_cast<unsigned short>(DisplayWidth(display, screen)),
                  static_cast<unsigned short>(DisplayHeight(display, screen))};
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, RootWindow(display, screen), DisplayAtoms().netWorkArea, 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count >= 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    area = XRectangle{static_cast<short>(values[0]), static_cast<short>(values[1]),
                      static_cast<unsigned short>(values[2]), static_cast<unsigned short>(values[3])};
  }
  if (data != nullptr) XFree(data);
  return area;
}

// Asks the window manager for a title bar with the close and minimise buttons but no maximise button
// and no resize handles (the Motif hints, which the common window managers read).
void OfferNoMaximise(Display* display) {
  constexpr long kFunctionsAndDecorations = 1 | 2;
  constexpr long kMoveMinimiseClose = 4 | 8 | 32;
  constexpr long kBorderTitleMenuMinimise = 2 | 8 | 16 | 32;
  const long hints[5] = {kFunctionsAndDecorations, kMoveMinimiseClose, kBorderTitleMenuMinimise, 0, 0};
  XChangeProperty(display, window, DisplayAtoms().motifWmHints, DisplayAtoms().motifWmHints, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

// Names the window (title in UTF-8 and as a plain string), says whose it is, fixes its size and asks
// to hear of the close box instead of being killed by it.
void DescribeWindow(Display* display) {
  const Atoms& atoms = DisplayAtoms();
  const auto* title = reinterpret_cast<const unsigned char*>(windowTitle);
  const int titleLength = static_cast<int>(std::strlen(windowTitle));
  XChangeProperty(display, window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace, title, titleLength);
  XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, title, titleLength);
  const long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = "";
  if (gethostname(host, sizeof host - 1) == 0) {
    XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host), static_cast<int>(std::strlen(host)));
  }
  XClassHint classHint{const_cast<char*>("tavolen"), const_cast<char*>("Tavolen")};
  XSetClassHint(display, window, &classHint);
  XSizeHints size{};
  size.flags = PPosition | PMinSize | PMaxSize;
  size.min_width = size.max_width = kScreenWidth;
  size.min_height = size.max_height = kScreenHeight;
  XSetWMNormalHints(display, window, &size);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display, window, &hints);
  Atom protocols[] = {atoms.wmDeleteWindow};
  XSetWMProtocols(display, window, protocols, 1);
  OfferNoMaximise(display);
}

// Result: true when the window exists and has been asked to be shown.
bool MakeWindow() {
  Display* display = XDisplay();
  const XRectangle desktop = UsableArea(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // the first frame paints it; no black flash before
  attributes.border_pixel = 0;
  attributes.colormap = DisplayColormap();
  attributes.event_mask = kEventMask;
  window = XCreateWindow(display, RootWindow(display, DefaultScreen(display)),
                         CentredStart(desktop.x, desktop.width, kScreenWidth),
                         CentredStart(desktop.y, desktop.height, kScreenHeight), kScreenWidth, kScreenHeight,
                         0, DisplayDepth(), InputOutput, DisplayVisual(),
                         CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
  if (window == None) {
    LogLine("window could not be made");
    return false;
  }
  DescribeWindow(display);
  // Keys held down repeat as presses alone, with no release in between, so a repeat is easy to tell.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);
  if (detectable == False)
    LogLine("keys: the display cannot report auto-repeat apart; a held key repeats as presses");
  XMapRaised(display, window);
  XFlush(display);
  return true;
}

// Result: milliseconds on a clock that only goes forward.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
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
      if (!RealFocusChange(event.xfocus)) break;
      hasFocus = event.type == FocusIn;
      if (!hasFocus) ReleaseAllKeys();
      break;
    case MapNotify:
      NoteMapped();
      break;
    case UnmapNotify:
      mapped = false;
      break;
    case ClientMessage:
      if (event.xclient.message_type == DisplayAtoms().wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == DisplayAtoms().wmDeleteWindow) {
        CloseGameWindow();
      }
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
  const long long deadline = NowMs() + kLongestMapWaitMs;
  XEvent event;
  while (XCheckTypedWindowEvent(display, window, MapNotify, &event) == False) {
    const long long left = deadline - NowMs();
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
  if (!OpenDisplay() || !MakeWindow() || !StartBackScreen(window)) {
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
