// Taking the window's events: every loop of the layer that waits (the message pump, the wait for a key,
// an in-window question box) goes through here, so the input state, the window state, the pads and the
// network stay current.
#pragma once

namespace tavolen::platform::core {

// How long one wait may sleep when nothing happens.
inline constexpr int kLongestWaitMs = 500;

// Reads what the pads and the network have brought. Every loop that waits for activity calls it: a
// descriptor left unread would end each following wait at once.
void ServiceDevices();

// Waits at most waitMs for activity, takes every queued event and services the pads and the network.
// Result: true while the window is open.
bool PumpOnce(int waitMs);

}  // namespace tavolen::platform::core
