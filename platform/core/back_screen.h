// The back screen: the 840x640 pixels that the frames are drawn into, kept from one present to the next.
// Its memory belongs to the OS directory, which shows it in the window (os::ShowBackScreen).
#pragma once

#include "platform/core/image.h"
#include "platform/draw_list.h"

namespace tavolen::platform::core {

inline constexpr int kScreenWidth = 840;
inline constexpr int kScreenHeight = 640;

// Takes the OS directory's back screen and makes it black. Result: true when there is one of the
// screen's size.
bool StartBackScreen();
void StopBackScreen();

// Result: the back screen (pixels nullptr outside StartBackScreen..StopBackScreen).
const Image& BackScreen();

// Draws the recorded calls onto the back screen, in order.
void ReplayCalls(const DrawList& calls);

}  // namespace tavolen::platform::core
