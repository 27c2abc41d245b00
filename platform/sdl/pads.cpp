/*
 * Starts joystick support on request and keeps count of the pads opened and closed as SDL reports
 * them coming and going.
 */
#include "platform/sdl/pads.h"

#include <SDL2/SDL.h>

#include "platform/log.h"

namespace tavolen::platform::sdl {
namespace {

bool padsStarted = false;
int padsOpen = 0;

}  // namespace

void StartPads() {
  if (padsStarted) return;
  // Set before the attempt, so a failure is logged once and not retried until StopPads clears the
  // flag.
  padsStarted = true;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) LogLine("pads: not available: %s", SDL_GetError());
}

void StopPads() {
  if (padsStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  padsStarted = false;
  padsOpen = 0;
}

void HandlePadDevice(const SDL_Event& event) {
  if (event.type == SDL_JOYDEVICEADDED) {
    if (SDL_JoystickOpen(event.jdevice.which) != nullptr) ++padsOpen;
  } else if (event.type == SDL_JOYDEVICEREMOVED) {
    // On removal SDL passes an instance id, not the device index that an added event carries.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(event.jdevice.which);
    if (pad != nullptr) {
      SDL_JoystickClose(pad);
      --padsOpen;
    }
  }
}

bool PadsOpen() {
  return padsOpen > 0;
}

}  // namespace tavolen::platform::sdl
