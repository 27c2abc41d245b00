#pragma once

namespace tavolen {

// Opens the window, selects the back screen, resets the board and loads the board screen's pictures: the
// start of a run, before the menus. Result: 0 when ready, -1 when the program must end (the window is
// closed again then).
int StartUp();

// Runs the program from start-up through the menus and the match loop to shutdown.
// Result: the exit code: 0 after a run that reached the menus, -1 when start-up failed.
int RunGame();

}  // namespace tavolen
