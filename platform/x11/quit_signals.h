// SIGTERM, SIGINT and SIGHUP ask the game to end the way the close box does: the message pump sees the
// request and the game shuts down in order.
#pragma once

namespace tavolen::platform::x11 {

// Installs the handlers (the previous ones come back with StopQuitSignals).
void StartQuitSignals();
void StopQuitSignals();

// Result: a descriptor that becomes readable when a quit signal has arrived (-1 when none is set up),
// so that a wait wakes at once.
int QuitSignalDescriptor();

// Result: true once a quit signal has arrived.
bool QuitRequested();

}  // namespace tavolen::platform::x11
