// Time: CLOCK_MONOTONIC for pacing and waits, CLOCK_REALTIME for the log's start-up figure.
#include <cerrno>
#include <ctime>

#include "platform/core/os.h"

namespace tavolen::platform::os {
namespace {

// Result: the clock's reading in nanoseconds.
std::int64_t ReadClock(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

std::int64_t MonotonicNanoseconds() {
  return ReadClock(CLOCK_MONOTONIC);
}

std::int64_t WallClockMicroseconds() {
  return ReadClock(CLOCK_REALTIME) / 1000;
}

void SleepUntil(std::int64_t deadline) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
  until.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace tavolen::platform::os
