// The frames: draw calls wait in a pending list until Present replays them onto the back screen. A
// frame whose calls repeat the last presented frame's exactly is not drawn again, and several such
// repeats in a row with no input in between let the message pump sleep until something happens.
#pragma once

#include "platform/draw_list.h"

namespace tavolen::platform::core {

// Forgets the recorded frames and restarts the pacing (at start-up and shutdown).
void ResetFrames();

// Text starts at size 16 again.
void ResetFontSize();

// Result: the list the drawing calls record into until the next present.
DrawList& PendingCalls();

// Something other than Present drew over the window (a question box): the next present shows its frame
// again even when it repeats the last one.
void MarkWindowCovered();

// An input event came in: the game may react to it, so the pump must not sleep before the next frame.
void NoteInput();

// Result: how many presents in a row were skipped as repeats with no input event since.
int RepeatedPresents();

// Result: how many presents there have been since the start.
long long PresentsSoFar();

}  // namespace tavolen::platform::core
