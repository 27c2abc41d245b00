#pragma once

#include "app/command_line.h"

namespace tavolen {

// Opens the window, selects the back screen, resets the board and loads the board screen's pictures: the
// start of a run, before the menus. Result: 0 when ready, -1 when the program must end (the window is
// closed again then).
int StartUp();

// Runs the program from start-up through the menus and the match loop to shutdown, the computer of
// "HUMAN VS COM" playing at the strength given (the random player by default; Log.txt names a strength
// given on the command line). Result: the exit code: 0 after a run that reached the menus, -1 when
// start-up failed.
int RunGame(const ComputerStrength& computer = {});

}  // namespace tavolen
