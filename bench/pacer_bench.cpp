// Frame pacing of the window backend: the board screen of the real game on the X11 platform, with the
// coordinate readout changed before every frame so that every frame differs and is pushed to the window.
// Run it in a directory that holds the pictures, with a display (Xvfb). It prints the frames per second,
// the longest frame and the CPU the process used meanwhile. An argument is added to the figures' names
// (e.g. "at window scale 2" when the display asks for a HiDPI scale).
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_state.h"
#include "app/image_set.h"
#include "app/match_loop.h"
#include "bench/figures.h"
#include "platform/draw.h"
#include "platform/kit.h"
#include "rules/board.h"

namespace tavolen::bench {
namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;

// Result: CLOCK_MONOTONIC now, in nanoseconds.
std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Result: user plus system CPU time of this process so far, in nanoseconds.
std::int64_t CpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto nanoseconds = [](const timeval& time) {
    return std::int64_t{time.tv_sec} * 1'000'000'000 + std::int64_t{time.tv_usec} * 1000;
  };
  return nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime);
}

// Opens the window and the board screen as the game's start-up does. Result: 0 when ready.
int OpenWindow() {
  if (StartUp() != 0) return -1;
  return platform::ProcessMessage() == 0 ? 0 : -1;
}

struct Pacing {
  std::vector<std::int64_t> frameEnds;  // CLOCK_MONOTONIC ns at the end of each measured frame
  std::int64_t cpu = 0;                 // CPU used over the measured frames
};

// Runs the warm-up and the measured frames, each with another readout. Result: 0 when all ran.
int RunFrames(Pacing& pacing) {
  pacing.frameEnds.reserve(kMeasuredFrames + 1);
  std::int64_t cpuAtStart = 0;
  for (int frame = 0; frame <= kWarmUpFrames + kMeasuredFrames; ++frame) {
    match.MouseX = frame;  // the button is never held, so the loop keeps this value for the readout
    if (RunFrame() == 0) return -1;
    if (frame == kWarmUpFrames) cpuAtStart = CpuTime();
    if (frame >= kWarmUpFrames) pacing.frameEnds.push_back(Now());
  }
  pacing.cpu = CpuTime() - cpuAtStart;
  return 0;
}

// Result: the figure's name with the label of this run, if any, added in brackets.
std::string Named(const char* name, const std::string& label) {
  return label.empty() ? std::string(name) : std::string(name) + " (" + label + ")";
}

void Report(const Pacing& pacing, const std::string& label) {
  const std::int64_t span = pacing.frameEnds.back() - pacing.frameEnds.front();
  std::vector<double> frameMs;
  for (std::size_t i = 1; i < pacing.frameEnds.size(); ++i) {
    frameMs.push_back(static_cast<double>(pacing.frameEnds[i] - pacing.frameEnds[i - 1]) / 1e6);
  }
  const double fps = kMeasuredFrames / (static_cast<double>(span) / 1e9);
  const double cpuPercent = 100.0 * static_cast<double>(pacing.cpu) / static_cast<double>(span);
  std::printf(
      "pacing: %d frames in %.3f s: %.2f frames a second; frame median %.2f ms, longest %.2f ms; "
      "CPU %.1f%% of one core\n",
      kMeasuredFrames, static_cast<double>(span) / 1e9, fps, Median(frameMs), Largest(frameMs), cpuPercent);
  const double cpuPerFrameMs = static_cast<double>(pacing.cpu) / 1e6 / kMeasuredFrames;
  PrintFigure(Named("pacing: frames a second, every frame different", label).c_str(), "60 (not more)",
              MetIf(fps > 59.0 && fps < 60.5), "%.2f", fps);
  PrintFigure(Named("pacing: longest frame", label).c_str(), "-", Met::NotApplicable, "%.1f ms",
              Largest(frameMs));
  PrintFigure(Named("pacing: CPU while every frame changes", label).c_str(), "-", Met::NotApplicable,
              "%.1f%% of one core", cpuPercent);
  PrintFigure(Named("pacing: CPU time of one changed frame", label).c_str(), "-", Met::NotApplicable,
              "%.2f ms", cpuPerFrameMs);
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  using namespace tavolen::bench;
  const std::string label = argc > 1 ? argv[1] : "";
  if (OpenWindow() != 0) {
    std::printf("pacer_bench: no window (is DISPLAY set?)\n");
    return 1;
  }
  Pacing pacing;
  const int ran = RunFrames(pacing);
  tavolen::platform::ShutdownKit();
  if (ran != 0) {
    std::printf("pacer_bench: the window was closed during the run\n");
    return 1;
  }
  Report(pacing, label);
  return 0;
}
