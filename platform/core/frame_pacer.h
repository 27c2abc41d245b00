// Paces presents to 60 a second with a sleeping deadline rather than trusting vertical sync.
#pragma once

#include <cstdint>

namespace tavolen::platform::core {

class FramePacer {
 public:
  static constexpr std::int64_t kFrameNanoseconds = 1'000'000'000 / 60;

  // Forgets the deadline; the next Wait starts a new one without sleeping.
  void Reset() { running_ = false; }

  // Sleeps until the deadline, which advances one frame per call. When the caller has fallen more than
  // a frame behind (a long frame, or an idle wait), the deadline restarts from now instead of letting
  // frames race to catch up.
  void Wait();

 private:
  std::int64_t deadline_ = 0;  // monotonic nanoseconds
  bool running_ = false;
};

}  // namespace tavolen::platform::core
