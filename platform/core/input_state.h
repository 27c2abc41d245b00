// Keyboard, mouse and pad state as the game reads it, kept up to date by the OS directory, which reports
// every input event here.
//
// Keys are named twice: by the OS's own number of the physical key (below kOsKeys), which tells every key
// apart, and by the DirectInput scan code that the game tests (0 for a key without one).
//
// Latching: a press that was released again before the game tested it still reads as held at the next
// test, once. Such latches live from the pump that received the press until the next pump (or until the
// key has been tested), so a press the game never asked about does not surface frames later.
#pragma once

namespace tavolen::platform::core {

inline constexpr int kDirectInputCodes = 256;
inline constexpr unsigned kOsKeys = 512;

// Bits of the mouse button state beyond the left button (platform/input.h).
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseMiddle = 4;

// Forgets every key, button and latch (at start-up).
void ResetInput();

// Result: true when a press of this key is the keyboard's auto-repeat (the key is held already), which
// the OS directory leaves out.
bool IsKeyRepeat(unsigned osKey);

// A key went down or up. Lock keys (Caps, Num, Scroll, Kana, Kanji) are held like others but do not end a
// wait for a key.
void NoteKey(unsigned osKey, int directInputCode, bool lockKey, bool down);

// A mouse button (its bit: 1 left, 2 right, 4 middle) went down or up with the pointer at (x, y), in the
// game's 840x640 pixels. A press counts towards a wait for a key only inside the window.
void NoteMouseButton(int bit, bool down, int x, int y);

// The pointer moved to (x, y), in the game's pixels.
void NoteMouseMove(int x, int y);

// A pad button went down (counted as a press when pressedNow) or up.
void NotePadButton(bool down, bool pressedNow = true);

// The keyboard and the mouse went to another window (a focus loss, a message box, a lost mouse capture),
// which will see the releases: every key and mouse button counts as up. A press already latched still
// reads as held once.
void ReleaseKeysAndButtons();

// The OS read the mouse buttons as they are held now (bits as in NoteMouseButton), after a time in which
// their messages went elsewhere: they count as held or up from now on. Presses are not counted.
void NoteButtonsHeld(int bits);

// Drops the latched presses that the game did not test.
void DropLatches();

// Result: true while any key (other than a lock key), mouse button or pad button is physically held.
bool AnythingHeld();

// Result: the number of presses so far that end a wait for a key: a key other than a lock key, a pad
// button, a mouse button inside the window. Only its changes mean anything.
unsigned PressesSoFar();

}  // namespace tavolen::platform::core
