/*
 * Steps a deadline one frame at a time, so a small delay shortens the next sleep instead of adding
 * up.
 */
#include "platform/core/frame_pacer.h"

#include "platform/core/os.h"

namespace tavolen::platform::core {

void FramePacer::Wait() {
  const std::int64_t now = os::MonotonicNanoseconds();
  if (!running_) {
    running_ = true;
    deadline_ = now;
    return;
  }
  deadline_ += kFrameNanoseconds;
  if (now < deadline_) {
    os::SleepUntil(deadline_);
  } else if (now - deadline_ > kFrameNanoseconds) {
    deadline_ = now;
  }
}

}  // namespace tavolen::platform::core
