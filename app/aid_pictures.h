// The pictures of the player's aids (pictures/aids/). None is loaded at start-up, which loads only the
// board screen's nine: each is loaded, through the same loader, the first time an aid draws it.
#pragma once

namespace tavolen {

enum class AidPicture { Help, Hint, Value, Best, Exact };

// Result: the picture's handle, loading it on the first call; -1 when it failed to load (logged once,
// never tried again).
int AidPictureHandle(AidPicture picture);

// Forgets every handle, as at the start of a run, so that the next use loads the picture again.
void ForgetAidPictures();

}  // namespace tavolen
