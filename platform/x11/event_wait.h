// Sleeping until something happens: input from the display server, a pad, network traffic or a quit
// signal.
#pragma once

namespace tavolen::platform::x11 {

// Returns at once when display events or network news are already waiting; otherwise sends what is
// buffered to the display and sleeps until the display connection, a pad, a network socket or the quit
// signal has something to read, or timeoutMs have passed.
void WaitForActivity(int timeoutMs);

}  // namespace tavolen::platform::x11
