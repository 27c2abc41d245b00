// The back screen: the 840x640 pixels that the frames are drawn into, kept from one present to the next.
// It is shared with the X server (MIT-SHM) when the server allows it, so a present copies nothing
// through the connection; otherwise its pixels are sent with the present.
#pragma once

#include <X11/Xlib.h>

#include "platform/draw_list.h"
#include "platform/x11/image.h"

namespace tavolen::platform::x11 {

inline constexpr int kScreenWidth = 840;
inline constexpr int kScreenHeight = 640;

// Makes the back screen, black, for the window. Result: true when it is ready.
bool StartBackScreen(Window window);
void StopBackScreen();

// Result: the back screen (pixels nullptr before StartBackScreen).
const Image& BackScreen();

// Draws the recorded calls onto the back screen, in order.
void ReplayCalls(const DrawList& calls);

// Shows the back screen in the window (also what an uncovered window needs) and waits until the
// display has taken its pixels. Result: true on success.
bool PushBackScreen();

}  // namespace tavolen::platform::x11
