// What an operating system supplies to the window layer. The layer's core (this directory) does everything
// that is the same on every system: the frames and their pacing, pictures in drawing form, the glyph atlas,
// input latching, the message pump and the waits. It reaches the system only through the functions declared
// here, which each OS directory (x11/, win32/) defines, together with AskQuestion of platform/question.h (a
// native message box, or an in-window box drawn with question_box.h where the system has none).
//
// An OS directory reports what happens to the window and its input by calling the core: window_state.h
// (focus, the close box) and input_state.h (keys, mouse, pads).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/image.h"

namespace tavolen::platform::os {

// --- One copy per desktop

// Takes the lock named after the window title. Result: false when another running copy holds it; true when
// this process holds it now, or when no lock can be made at all (logged: a broken lock must not keep the
// game from starting).
bool TakeSingleCopyLock(const char* title);
// Gives the lock back (the end of the process does the same).
void ReleaseSingleCopyLock();

// --- The window

// Opens the window with an 840x640 client area, fixed in size and centred on the desktop, with the title
// (UTF-8), and the back screen it shows. Result: true when both are ready (the reason is logged otherwise;
// CloseWindow then frees what was made).
bool OpenWindow(const char* title);
// Destroys the window and the back screen. Does nothing when none is open.
void CloseWindow();
// Takes the window off the screen at once (it has been closed; the game is shutting down).
void HideWindow();
// Shows (true) or hides the mouse cursor over the window.
void ShowCursor(bool visible);
// Result: the back screen: 840x640 pixels 0x00RRGGBB that the window shows, owned by the OS directory
// while the window is open (pixels nullptr otherwise).
core::Image BackScreenPixels();
// Shows the back screen in the window and waits until the system has taken its pixels, so the next frame
// may be drawn into them. Result: true on success.
bool ShowBackScreen();

// --- Events

// Returns at once when window events, pad input, a quit request, a wake (WakeWaits) or news of the network
// (NetworkNewsWaiting in platform/tcp.h) are already there; otherwise sleeps until one of them comes or
// timeoutMs have passed.
void WaitForActivity(int timeoutMs);
// Makes the current or next WaitForActivity return at once. Safe from any thread; wakes that come while
// nobody waits count as one.
void WakeWaits();
// Takes every queued window event: input goes to input_state.h, focus and close requests to
// window_state.h. Key repeats of a held key are left out.
void TakeEvents();
// Looks for pads plugged in since the last look (at the start of every wait for a key).
void FindPads();
// Reads what the pads have to say (their buttons go to input_state.h).
void ServicePads();
// Closes the pads.
void StopPads();

// --- Pictures and text

enum class PngResult { Decoded, Missing, Undecodable };

// Decodes the PNG file at path into pixels 0xAARRGGBB (alpha 255 where the file has no alpha channel) in
// memory of *pixels, *width by *height, and says whether the file has an alpha channel. Touches no shared
// state and logs nothing, so it may run on any thread.
PngResult DecodePng(const char* path, core::PixelMemory* pixels, int* width, int* height, bool* hasAlpha);

// A glyph rendered one bit per pixel: rows of `pitch` bytes, the leftmost pixel in the top bit.
struct GlyphBits {
  int advance = 0;  // pixels to the next glyph's origin
  int left = 0;     // from the origin to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  int pitch = 0;
  const unsigned char* bits = nullptr;  // valid until the next RenderGlyph or CloseFont
};

// Opens the game's font (IPAGothic). Result: true when it can render (the reason is logged otherwise).
bool OpenFont();
// Chooses the size of the glyphs rendered from now on: `size` pixels to the em. Writes the line's ascent
// (baseline below the top of a line) and its height. Result: true on success.
bool SetGlyphSize(int size, int* ascent, int* lineHeight);
// Renders one character without anti-aliasing. Result: false when the font has no glyph for it.
bool RenderGlyph(char32_t codePoint, GlyphBits* glyph);
void CloseFont();

// --- Time and memory

// Result: a clock that only goes forward, in nanoseconds.
std::int64_t MonotonicNanoseconds();
// Result: the wall clock, in microseconds since 1970 (for the log's start-up figure).
std::int64_t WallClockMicroseconds();
// Sleeps until the monotonic clock reads deadline.
void SleepUntil(std::int64_t deadline);

// Result: a block of zeroed memory of this size with its pages already backed (large pictures and
// screens), or nullptr.
void* MapPixelBlock(std::size_t bytes);
void UnmapPixelBlock(void* block, std::size_t bytes);

}  // namespace tavolen::platform::os
