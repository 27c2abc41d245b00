// Time: the performance counter for pacing and waits, the precise system time for the log's start-up
// figure. Frames are paced by a high-resolution waitable timer: a plain Sleep rounds up to the system
// tick (often 15.6 ms), a whole frame.
#include <windows.h>
// mmsystem.h builds on windows.h.
#include <mmsystem.h>

#include "platform/core/os.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace tavolen::platform::os {
namespace {

// 100-nanosecond intervals from 1601 (FILETIME's epoch) to 1970.
constexpr std::int64_t kFileTimeOf1970 = 116'444'736'000'000'000;

HANDLE pacingTimer = nullptr;

// Result: the timer that SleepUntil waits on, made at its first use (high resolution where the system has
// it, Windows 10 1803 and later; else a plain one, with the system tick at 1 ms).
HANDLE PacingTimer() {
  if (pacingTimer != nullptr) return pacingTimer;
  pacingTimer =
      CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if (pacingTimer != nullptr) return pacingTimer;
  // An older system: a plain timer, which wakes on the system tick, so the tick is asked to be 1 ms
  // for the rest of the run (the system restores it when the process ends).
  timeBeginPeriod(1);
  pacingTimer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  return pacingTimer;
}

}  // namespace

std::int64_t MonotonicNanoseconds() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER value{};
    QueryPerformanceFrequency(&value);
    return static_cast<std::int64_t>(value.QuadPart);
  }();
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  const std::int64_t ticks = count.QuadPart;
  return ticks / frequency * 1'000'000'000 + ticks % frequency * 1'000'000'000 / frequency;
}

std::int64_t WallClockMicroseconds() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const std::int64_t intervals =
      static_cast<std::int64_t>((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
  return (intervals - kFileTimeOf1970) / 10;
}

void SleepUntil(std::int64_t deadline) {
  const std::int64_t left = deadline - MonotonicNanoseconds();
  if (left <= 0) return;
  HANDLE timer = PacingTimer();
  LARGE_INTEGER due{};
  due.QuadPart = -(left / 100);  // negative: relative, in 100 ns intervals
  if (timer == nullptr || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    Sleep(static_cast<DWORD>(left / 1'000'000));
    return;
  }
  WaitForSingleObject(timer, INFINITE);
}

}  // namespace tavolen::platform::os
