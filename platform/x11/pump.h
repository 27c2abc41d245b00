// Taking the display's events: every loop of the layer that waits (the message pump, the wait for a key,
// the question box) goes through here, so the input state, the window state, the pads and the network
// stay current.
#pragma once

#include <X11/Xlib.h>

namespace tavolen::platform::x11 {

// How long one wait may sleep when nothing happens.
inline constexpr int kLongestWaitMs = 500;

// Takes the next queued event after the layer's state has seen it; key repeats are skipped.
// Result: false when none is queued.
bool NextEvent(XEvent& event);

// Takes every queued event.
void DrainEvents();

// Reads what the pads and the network have brought. Every loop that waits for activity calls it: a
// descriptor left unread would end each following wait at once.
void ServiceDevices();

// Waits at most waitMs for activity, takes every queued event and services the pads and the network.
// Result: true while the window is open.
bool PumpOnce(int waitMs);

}  // namespace tavolen::platform::x11
