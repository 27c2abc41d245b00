// The title screen and the option menus that choose how the game is played.
#pragma once

namespace tavolen {

// One pass of the title screen. Result: 1 when the title screen must be shown again (the key pressed was
// not Enter); 0 when a mode has been chosen and its menus are done, or the window has been closed.
int TitleMenu();

// The menu after "Net Battle": sets NetRole; the server then waits for the client.
void RoleMenu();

// The menu after "HUMAN VS COM": sets ComColor.
void TurnOrderMenu();

// Forgets the title picture (it is loaded again by the next title pass), for a new run.
void ResetMenus();

}  // namespace tavolen
