/*
 * Keeps the pixels that recorded draw calls are replayed onto and shows them in the window.
 * StartBackScreen must come first and decides where drawing goes: straight into the window's
 * framebuffer, or into ownScreen when the formats differ. ReplayCalls then draws and
 * PushBackScreen shows the result. The framebuffer is fetched through WindowPixels, which notices
 * a remade one and remembers it until TakeBackScreenLost is called.
 */
#include "platform/sdl/back_screen.h"

#include "platform/log.h"
#include "platform/sdl/pictures.h"
#include "platform/sdl/text_atlas.h"

namespace tavolen::platform::sdl {
namespace {

SDL_Window* shownIn = nullptr;
SDL_Surface* ownScreen = nullptr;     // only when the window's pixels have another format
SDL_Surface* windowPixels = nullptr;  // the window's framebuffer as last seen
bool backScreenLost = false;

// Result: the colour value of ColourOf as a pixel of the surface.
Uint32 PixelOf(const SDL_Surface* surface, Colour colour) {
  // The casts keep the low byte of each shift: 0x112233 gives red 0x11, green 0x22 and blue 0x33.
  return SDL_MapRGB(surface->format, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                    static_cast<Uint8>(colour));
}

void Replay(const DrawCall& call, SDL_Surface* target) {
  static constexpr SDL_Rect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};
  switch (call.kind) {
    case DrawKind::Clear:
      SDL_FillRect(target, nullptr, 0);
      break;
    case DrawKind::Picture:
      BlitPicture(call.handle, call.x, call.y, target);
      break;
    case DrawKind::Stretched:
      BlitPictureStretched(call.handle, call.x, call.y, call.right, call.bottom, target);
      break;
    case DrawKind::Text:
      DrawGlyphs(target, kWholeScreen, call.x, call.y, call.text, call.fontSize,
                 PixelOf(target, call.colour));
      break;
  }
}

// Result: the window's framebuffer, noting when SDL has made a new one since the last look.
SDL_Surface* WindowPixels() {
  SDL_Surface* pixels = SDL_GetWindowSurface(shownIn);
  // The first look after a start finds windowPixels null and so counts as no loss. Once set, the
  // flag survives further looks until it is taken.
  if (pixels != windowPixels) backScreenLost = backScreenLost || windowPixels != nullptr;
  windowPixels = pixels;
  return pixels;
}

}  // namespace

bool StartBackScreen(SDL_Window* window) {
  // Frees an ownScreen from an earlier start and clears the remembered framebuffer, so the new
  // window's first one is not taken for a loss.
  StopBackScreen();
  shownIn = window;
  SDL_Surface* pixels = WindowPixels();
  if (pixels != nullptr && pixels->format->format != kBackScreenFormat) {
    ownScreen = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, kBackScreenFormat);
  }
  if (pixels == nullptr || (pixels->format->format != kBackScreenFormat && ownScreen == nullptr)) {
    LogLine("back screen: %s", SDL_GetError());
    return false;
  }
  SDL_FillRect(BackScreen(), nullptr, 0);
  return true;
}

void StopBackScreen() {
  SDL_FreeSurface(ownScreen);
  ownScreen = nullptr;
  windowPixels = nullptr;
  shownIn = nullptr;
  backScreenLost = false;
}

SDL_Surface* BackScreen() {
  if (ownScreen != nullptr) return ownScreen;
  return shownIn != nullptr ? WindowPixels() : nullptr;
}

bool TakeBackScreenLost() {
  const bool lost = backScreenLost;
  backScreenLost = false;
  return lost;
}

void ReplayCalls(const DrawList& calls) {
  SDL_Surface* target = BackScreen();
  if (target == nullptr) return;
  for (int i = 0; i < calls.Count(); ++i) Replay(calls[i], target);
}

bool PushBackScreen() {
  if (shownIn == nullptr) return false;
  SDL_Surface* pixels = WindowPixels();
  if (pixels == nullptr) return false;
  // The blit also converts to the window's pixel format. Without an ownScreen the frame is already
  // in the framebuffer.
  if (ownScreen != nullptr && SDL_BlitSurface(ownScreen, nullptr, pixels, nullptr) != 0) return false;
  return SDL_UpdateWindowSurface(shownIn) == 0;
}

}  // namespace tavolen::platform::sdl
