#pragma once

namespace tavolen {

// Runs the program from start-up through the menus and the match loop to shutdown.
// Result: the exit code: 0 after a run that reached the menus, -1 when start-up failed.
int RunGame();

}  // namespace tavolen
