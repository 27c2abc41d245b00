#include "platform/x11/window_setup.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/back_screen.h"
#include "platform/log.h"
#include "platform/x11/display.h"
#include "platform/x11/window_scale.h"
#include "platform/x11/window_icon.h"

namespace tavolen::platform::x11 {
namespace {

using core::kScreenHeight;
using core::kScreenWidth;

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | FocusChangeMask | ExposureMask | StructureNotifyMask;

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

void SetText(Display* display, Window window, Atom property, Atom type, const char* text) {
  XChangeProperty(display, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

// Names the window (title in UTF-8 and as a plain string) and says whose it is: program, process, machine.
void NameWindow(Display* display, Window window, const char* title) {
  const Atoms& atoms = DisplayAtoms();
  SetText(display, window, atoms.netWmName, atoms.utf8String, title);
  SetText(display, window, XA_WM_NAME, XA_STRING, title);
  const long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = "";
  if (gethostname(host, sizeof host - 1) == 0)
    SetText(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, host);
  XClassHint classHint{const_cast<char*>("tavolen"), const_cast<char*>("Tavolen")};
  XSetClassHint(display, window, &classHint);
}

// Asks the window manager for a fixed size, for the keyboard when the window is clicked, for a title bar
// with close and minimise but no maximise button nor resize handles (the Motif hints, which the common
// window managers read), and to hear of the close box instead of killing the game.
void SetWindowManagerHints(Display* display, Window window) {
  XSizeHints size{};
  size.flags = PPosition | PMinSize | PMaxSize;
  size.min_width = size.max_width = kScreenWidth * WindowScale();
  size.min_height = size.max_height = kScreenHeight * WindowScale();
  XSetWMNormalHints(display, window, &size);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display, window, &hints);
  constexpr long kFunctionsAndDecorations = 1 | 2;
  constexpr long kMoveMinimiseClose = 4 | 8 | 32;
  constexpr long kBorderTitleMenuMinimise = 2 | 8 | 16 | 32;
  constexpr long kMotifHints[5] = {kFunctionsAndDecorations, kMoveMinimiseClose, kBorderTitleMenuMinimise, 0,
                                   0};
  XChangeProperty(display, window, DisplayAtoms().motifWmHints, DisplayAtoms().motifWmHints, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(kMotifHints), 5);
  Atom protocols[] = {DisplayAtoms().wmDeleteWindow};
  XSetWMProtocols(display, window, protocols, 1);
}

// Keys held down repeat as presses alone, with no release in between, so a repeat is easy to tell.
void AskForDetectableRepeat(Display* display) {
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);
  if (detectable == False) {
    LogLine("keys: the display cannot report auto-repeat apart; a held key repeats as presses");
  }
}

// Sets the window's scale: what the desktop asks for (Xft.dpi, GDK_SCALE), as far as the work area has
// room for it.
void ChooseScale(Display* display, const XRectangle& desktop) {
  const int wanted = DesktopScale(XResourceManagerString(display), std::getenv("GDK_SCALE"));
  SetWindowScale(FittingScale(wanted, desktop.width, desktop.height));
  if (wanted > 1) {
    LogLine("window: the desktop asks for scale %d; the window is %dx%d (scale %d)", wanted,
            kScreenWidth * WindowScale(), kScreenHeight * WindowScale(), WindowScale());
  }
}

}  // namespace

Window MakeGameWindow(const char* title) {
  Display* display = XDisplay();
  const XRectangle desktop = UsableArea(display);
  ChooseScale(display, desktop);
  const int width = kScreenWidth * WindowScale();
  const int height = kScreenHeight * WindowScale();
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // the first frame paints it; no black flash before
  attributes.colormap = DisplayColormap();
  attributes.event_mask = kEventMask;
  const Window window = XCreateWindow(
      display, RootWindow(display, DefaultScreen(display)), CentredStart(desktop.x, desktop.width, width),
      CentredStart(desktop.y, desktop.height, height), static_cast<unsigned>(width),
      static_cast<unsigned>(height), 0, kDisplayDepth, InputOutput, DisplayVisual(),
      CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
  if (window == None) {
    LogLine("window could not be made");
    return None;
  }
  NameWindow(display, window, title);
  SetWindowManagerHints(display, window);
  SetWindowIcon(display, window);
  AskForDetectableRepeat(display);
  XMapRaised(display, window);
  XFlush(display);
  return window;
}

}  // namespace tavolen::platform::x11
