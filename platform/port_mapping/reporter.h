// How the port-mapping helper logs: through the shared state of its run, so that a helper the game has
// stopped waiting for falls silent (the log, the window and its pump may be gone by the time it ends).
#pragma once

#include <memory>
#include <mutex>

#include "platform/log.h"

namespace tavolen::platform {

struct ReporterState {
  std::mutex lock;     // held while the helper logs or wakes the pump
  bool muted = false;  // the game has stopped waiting: neither any more
};

class Reporter {
 public:
  explicit Reporter(std::shared_ptr<ReporterState> state) : state_(std::move(state)) {}

  // Appends "Port mapping: " and the formatted text to Log.txt, unless the helper has been muted.
  void Log(const char* format, ...) const __attribute__((format(TAVOLEN_LOG_FORMAT, 2, 3)));

 private:
  std::shared_ptr<ReporterState> state_;
};

}  // namespace tavolen::platform
