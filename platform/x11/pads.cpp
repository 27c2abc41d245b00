#include "platform/x11/pads.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <array>
#include <bitset>
#include <cerrno>
#include <cstdio>

#include "platform/core/input_state.h"
#include "platform/core/os.h"

namespace tavolen::platform::x11 {
namespace {

struct Pad {
  int fd = -1;
  std::bitset<256> held;  // buttons held, by number
};

std::array<Pad, kMostPads> pads;

void ClosePad(Pad& pad) {
  for (std::size_t button = 0; button < pad.held.size(); ++button) {
    if (pad.held[button]) core::NotePadButton(false);
  }
  if (pad.fd >= 0) close(pad.fd);
  pad = Pad{};
}

// Takes one event of a pad. Buttons already held when the pad was opened arrive marked as the initial
// state: they are held, but nobody pressed them just now.
void TakePadEvent(Pad& pad, const js_event& event) {
  if ((event.type & ~JS_EVENT_INIT) != JS_EVENT_BUTTON) return;
  const bool down = event.value != 0;
  if (pad.held[event.number] == down) return;
  pad.held[event.number] = down;
  core::NotePadButton(down, (event.type & JS_EVENT_INIT) == 0);
}

void ReadPad(Pad& pad) {
  js_event event{};
  ssize_t got = 0;
  while ((got = read(pad.fd, &event, sizeof event)) == static_cast<ssize_t>(sizeof event))
    TakePadEvent(pad, event);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) ClosePad(pad);
}

}  // namespace
}  // namespace tavolen::platform::x11

namespace tavolen::platform::os {

void FindPads() {
  for (std::size_t i = 0; i < x11::pads.size(); ++i) {
    if (x11::pads[i].fd >= 0) continue;
    char path[48];
    std::snprintf(path, sizeof path, "/dev/input/js%zu", i);
    x11::pads[i].fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ServicePads();
}

void StopPads() {
  for (x11::Pad& pad : x11::pads) {
    if (pad.fd >= 0) x11::ClosePad(pad);
  }
}

void ServicePads() {
  for (x11::Pad& pad : x11::pads) {
    if (pad.fd >= 0) x11::ReadPad(pad);
  }
}

}  // namespace tavolen::platform::os

namespace tavolen::platform::x11 {

int PadDescriptors(int* fds, int capacity) {
  int count = 0;
  for (const Pad& pad : pads) {
    if (pad.fd >= 0 && count < capacity) fds[count++] = pad.fd;
  }
  return count;
}

}  // namespace tavolen::platform::x11
