#include "platform/x11/display.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace tavolen::platform::x11 {
namespace {

Display* display = nullptr;
Atoms atoms;
Visual* visual = nullptr;
Colormap colormap = None;
bool ownColormap = false;
unsigned long errorCount = 0;

int LogXError(Display* from, XErrorEvent* error) {
  ++errorCount;
  char text[128] = "";
  XGetErrorText(from, error->error_code, text, sizeof text);
  LogLine("display: X error %d (%s) on request %d.%d", error->error_code, text, error->request_code,
          error->minor_code);
  return 0;
}

// The connection is gone (the server ended): Xlib would end the process with exit() when this returns,
// running the destructors of a program that is in the middle of something (a joinable thread among them,
// which aborts). The reason is written down and the process ends at once, with status 1.
int LogLostDisplay(Display*) {
  LogLine("display: the connection to the X server was lost; the game ends");
  CloseLog();
  std::_Exit(1);
}

// Result: true when the visual stores red, green and blue as the bytes of 0x00RRGGBB.
bool MatchesBackScreen(const Visual* candidate) {
  return candidate->c_class == TrueColor && candidate->red_mask == 0xFF0000 &&
         candidate->green_mask == 0x00FF00 && candidate->blue_mask == 0x0000FF;
}

// Result: true when a fitting visual was found (the default one when it fits, with its colormap).
bool ChooseVisual() {
  const int screen = DefaultScreen(display);
  if (DefaultDepth(display, screen) == kDisplayDepth && MatchesBackScreen(DefaultVisual(display, screen))) {
    visual = DefaultVisual(display, screen);
    colormap = DefaultColormap(display, screen);
    return true;
  }
  XVisualInfo info{};
  if (XMatchVisualInfo(display, screen, kDisplayDepth, TrueColor, &info) == 0 ||
      !MatchesBackScreen(info.visual))
    return false;
  visual = info.visual;
  colormap = XCreateColormap(display, RootWindow(display, screen), visual, AllocNone);
  ownColormap = true;
  return true;
}

void InternAtoms() {
  char* names[] = {const_cast<char*>("WM_PROTOCOLS"),   const_cast<char*>("WM_DELETE_WINDOW"),
                   const_cast<char*>("_NET_WM_NAME"),   const_cast<char*>("_NET_WM_PID"),
                   const_cast<char*>("_NET_WORKAREA"),  const_cast<char*>("UTF8_STRING"),
                   const_cast<char*>("_MOTIF_WM_HINTS")};
  Atom found[7] = {};
  XInternAtoms(display, names, 7, False, found);
  atoms = Atoms{found[0], found[1], found[2], found[3], found[4], found[5], found[6]};
}

}  // namespace

bool OpenDisplay() {
  CloseDisplay();
  display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    LogLine("video could not start: cannot open display \"%s\"", XDisplayName(nullptr));
    // An installed game keeps its log where the player never looks: the reason goes to the terminal too.
    std::fprintf(stderr, "tavolen: cannot open the display \"%s\"\n", XDisplayName(nullptr));
    return false;
  }
  XSetErrorHandler(LogXError);
  XSetIOErrorHandler(LogLostDisplay);
  if (!ChooseVisual()) {
    LogLine("video could not start: the display has no 24-bit true-colour visual");
    CloseDisplay();
    return false;
  }
  InternAtoms();
  LogLine("video driver: x11 (%s)", XDisplayString(display));
  return true;
}

void CloseDisplay() {
  if (display == nullptr) return;
  if (ownColormap) XFreeColormap(display, colormap);
  XCloseDisplay(display);
  display = nullptr;
  visual = nullptr;
  colormap = None;
  ownColormap = false;
  atoms = Atoms{};
}

Display* XDisplay() {
  return display;
}

const Atoms& DisplayAtoms() {
  return atoms;
}

Visual* DisplayVisual() {
  return visual;
}

Colormap DisplayColormap() {
  return colormap;
}

unsigned long XErrorsSoFar() {
  return errorCount;
}

}  // namespace tavolen::platform::x11
