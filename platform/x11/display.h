// The connection to the X display: opened once per kit start, with the atoms and the visual the
// window needs. X protocol errors are logged, never fatal; a lost connection is logged and ends the game
// with status 1.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavolen::platform::x11 {

struct Atoms {
  Atom wmProtocols = None;
  Atom wmDeleteWindow = None;
  Atom netWmName = None;
  Atom netWmPid = None;
  Atom netWorkArea = None;
  Atom utf8String = None;
  Atom motifWmHints = None;
};

// Opens the display named by DISPLAY and picks a 24-bit true-colour visual with 8-bit red, green and
// blue (the back screen's pixels go to the display unchanged). Result: true when ready (the reason is
// logged otherwise).
bool OpenDisplay();
void CloseDisplay();

// Result: the open connection, or nullptr.
Display* XDisplay();
const Atoms& DisplayAtoms();
Visual* DisplayVisual();

// The window's depth: 24 bits, red, green and blue (the back screen's pixels as they are).
inline constexpr int kDisplayDepth = 24;

// Result: the colormap that goes with the visual (the screen's own for its default visual).
Colormap DisplayColormap();

// Result: the number of X protocol errors so far (for requests that must be checked).
unsigned long XErrorsSoFar();

}  // namespace tavolen::platform::x11
