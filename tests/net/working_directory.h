// A fresh temporary working directory for one test, with the previous one restored afterwards.
#pragma once

#include <string>

namespace tavolen::testing {

class ScratchWorkingDirectory {
 public:
  ScratchWorkingDirectory();
  ~ScratchWorkingDirectory();
  ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
  ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

  // Writes a file in it with exactly these bytes.
  void WriteFile(const std::string& name, const std::string& bytes) const;

 private:
  std::string previous_;
  std::string path_;
};

}  // namespace tavolen::testing
