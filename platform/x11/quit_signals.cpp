/*
 * Turns quit signals into a flag for polling and a byte in a pipe for waits that watch
 * descriptors. Nothing here reads the pipe, so it stays readable from the first signal until
 * StopQuitSignals.
 */
#include "platform/x11/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace tavolen::platform::x11 {
namespace {

constexpr std::array kQuitSignals = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t quitRequested = 0;
int wakePipe[2] = {-1, -1};
std::array<struct sigaction, kQuitSignals.size()> previous{};
bool installed = false;

void OnQuitSignal(int) {
  quitRequested = 1;
  const char byte = 1;
  // The pipe is non-blocking, so a full one cannot hang the handler.
  if (wakePipe[1] >= 0) [[maybe_unused]]
    const ssize_t written = write(wakePipe[1], &byte, 1);
}

}  // namespace

void StartQuitSignals() {
  StopQuitSignals();
  quitRequested = 0;
  // Without a pipe the flag still records the signal.
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) sigaction(kQuitSignals[i], &action, &previous[i]);
  installed = true;
}

void StopQuitSignals() {
  // The previous handlers return before the pipe closes, so later signals do not reach
  // OnQuitSignal with a closed descriptor.
  if (installed) {
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i) sigaction(kQuitSignals[i], &previous[i], nullptr);
  }
  installed = false;
  for (int& end : wakePipe) {
    if (end >= 0) close(end);
    end = -1;
  }
}

int QuitSignalDescriptor() {
  return wakePipe[0];
}

bool QuitRequested() {
  return quitRequested != 0;
}

}  // namespace tavolen::platform::x11
