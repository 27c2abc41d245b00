#include "platform/win32/pads.h"

#include <windows.h>
// mmsystem.h builds on windows.h.
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <bitset>

#include "platform/core/input_state.h"
#include "platform/core/os.h"

namespace tavolen::platform::win32 {
namespace {

constexpr UINT kMostPads = 16;

struct Pad {
  bool open = false;
  std::bitset<32> held;  // buttons held, by number
};

std::array<Pad, kMostPads> pads;

// Result: true when the pad answered; *buttons then holds its buttons, one bit each.
bool ReadButtons(UINT id, DWORD* buttons) {
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNBUTTONS;
  if (joyGetPosEx(id, &info) != JOYERR_NOERROR) return false;
  *buttons = info.dwButtons;
  return true;
}

void ClosePad(Pad& pad) {
  for (std::size_t button = 0; button < pad.held.size(); ++button) {
    if (pad.held[button]) core::NotePadButton(false);
  }
  pad = Pad{};
}

// Passes the buttons that changed to the input state. Buttons held when the pad is found count as held,
// but nobody pressed them just now.
void TakeButtons(Pad& pad, DWORD buttons, bool pressedNow) {
  const std::bitset<32> now(buttons);
  for (std::size_t button = 0; button < now.size(); ++button) {
    if (now[button] != pad.held[button]) core::NotePadButton(now[button], pressedNow);
  }
  pad.held = now;
}

}  // namespace

bool PadsOpen() {
  return std::any_of(pads.begin(), pads.end(), [](const Pad& pad) { return pad.open; });
}

}  // namespace tavolen::platform::win32

namespace tavolen::platform::os {

void FindPads() {
  using namespace win32;
  const UINT count = std::min(joyGetNumDevs(), kMostPads);
  for (UINT id = 0; id < count; ++id) {
    DWORD buttons = 0;
    if (pads[id].open || !ReadButtons(id, &buttons)) continue;
    pads[id].open = true;
    TakeButtons(pads[id], buttons, false);
  }
}

void ServicePads() {
  using namespace win32;
  for (UINT id = 0; id < kMostPads; ++id) {
    if (!pads[id].open) continue;
    DWORD buttons = 0;
    if (ReadButtons(id, &buttons)) {
      TakeButtons(pads[id], buttons, true);
    } else {
      ClosePad(pads[id]);
    }
  }
}

void StopPads() {
  for (win32::Pad& pad : win32::pads) {
    if (pad.open) win32::ClosePad(pad);
  }
}

}  // namespace tavolen::platform::os
