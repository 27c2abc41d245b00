// A fresh temporary working directory for one test, with the previous one restored afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace tavolen::testing {

// Result: a new, empty folder in the system's temporary folder, its name starting with prefix.
std::filesystem::path MakeScratchFolder(const std::string& prefix);

class ScratchWorkingDirectory {
 public:
  ScratchWorkingDirectory();
  ~ScratchWorkingDirectory();
  ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
  ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

  // Writes a file in it with exactly these bytes.
  void WriteFile(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace tavolen::testing
