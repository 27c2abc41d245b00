// The test program started once more as a child process with other arguments (a second copy of the
// game needs a process of its own: the game's state is one per process). Killed when the object goes,
// unless it ended by itself before.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tavolen::testing {

class ChildProcess {
 public:
  // Starts this program with the arguments given.
  explicit ChildProcess(const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return started_; }

  // Waits for the child to end by itself. Result: its exit status, or -1 when it did not end in time.
  int WaitForExit(std::chrono::steady_clock::time_point deadline);

 private:
  bool started_ = false;
  std::intptr_t process_ = 0;  // the process id on Linux, the process handle on Windows
};

}  // namespace tavolen::testing
