// The back screen: the 840x640 pixels that the frames are drawn into, kept from one present to the next.
// When the window's own framebuffer has the back screen's pixel format it is the back screen itself, so a
// present only tells the display what changed; otherwise a separate surface is copied into it.
#pragma once

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_surface.h>
#include <SDL2/SDL_video.h>

#include "platform/draw_list.h"

namespace tavolen::platform::sdl {

inline constexpr int kScreenWidth = 840;
inline constexpr int kScreenHeight = 640;
inline constexpr Uint32 kBackScreenFormat = SDL_PIXELFORMAT_XRGB8888;

// Makes the back screen, black, for the window. Result: true when it is ready.
bool StartBackScreen(SDL_Window* window);
void StopBackScreen();

// Result: the back screen, or nullptr before StartBackScreen. Do not keep it across events: SDL may
// remake the window's framebuffer.
SDL_Surface* BackScreen();

// Result: true once after SDL remade the window's framebuffer, whose pixels are then lost.
bool TakeBackScreenLost();

// Draws the recorded calls onto the back screen, in order.
void ReplayCalls(const DrawList& calls);

// Shows the back screen in the window (also what an uncovered window needs). Result: true on success.
bool PushBackScreen();

}  // namespace tavolen::platform::sdl
