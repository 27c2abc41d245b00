/*
 * Paces frames against a running deadline on the monotonic clock, so a change of the wall clock
 * cannot stretch or shorten a wait.
 */
#include "platform/x11/frame_pacer.h"

#include <cerrno>
#include <ctime>

namespace tavolen::platform::x11 {
namespace {

// Result: the clock's reading in nanoseconds.
std::int64_t ReadClock(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void SleepUntil(std::int64_t deadline) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
  until.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
  // The deadline is absolute, so a sleep cut short by a signal resumes without growing longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

std::int64_t MonotonicNanoseconds() {
  return ReadClock(CLOCK_MONOTONIC);
}

std::int64_t WallClockMicroseconds() {
  return ReadClock(CLOCK_REALTIME) / 1000;
}

void FramePacer::Wait() {
  const std::int64_t now = MonotonicNanoseconds();
  if (!running_) {
    running_ = true;
    deadline_ = now;
    return;
  }
  deadline_ += kFrameNanoseconds;
  if (now < deadline_) {
    SleepUntil(deadline_);
  } else if (now - deadline_ > kFrameNanoseconds) {
    // Lateness up to one frame keeps the old schedule and later waits catch up; beyond that the
    // schedule restarts here.
    deadline_ = now;
  }
}

}  // namespace tavolen::platform::x11
