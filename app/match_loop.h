#pragma once

namespace tavolen {

// Runs the board screen frame by frame until the game is left or the window is closed. Pumps messages
// once first and does not run at all when the window is already closed.
void RunMatchLoop();

// Runs one frame. Result: 1 when the loop goes on, 0 when it ends (a failed clear, KeepRunning 0 at the
// top of the frame, or the window closed at its end).
int RunFrame();

}  // namespace tavolen
