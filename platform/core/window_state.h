// The window as the rest of the layer sees it: open from StartKit to ShutdownKit, closed for good once the
// user (or a quit request) has closed it, and focused or not. The OS directory reports the changes.
#pragma once

namespace tavolen::platform::core {

// Forgets everything: no window, not closed, no focus (at StartKit and ShutdownKit).
void ResetWindowState();

// StartKit made the window (true) or ShutdownKit destroyed it (false).
void NoteWindowOpen(bool open);

// Result: true from StartKit to ShutdownKit.
bool WindowOpen();

// Result: true from the moment the window was closed (close box, quit request) for good.
bool WindowClosed();

// Records that the window has been closed and takes it off the screen at once.
void CloseGameWindow();

// The keyboard came to the window (true) or went elsewhere (false: the keys and buttons held now are
// released there, unseen, so every one counts as up).
void NoteFocus(bool focused);

// Result: true while the window is open and has the keyboard focus.
bool WindowHasFocus();

}  // namespace tavolen::platform::core
