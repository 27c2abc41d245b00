/*
 * Makes a folder with a random name, moves the whole process into it for the lifetime of one
 * object, then moves back before deleting the folder with all its contents.
 */
#include "tests/net/working_directory.h"

#include <cstdlib>
#include <fstream>
#include <random>

namespace tavolen::testing {

std::filesystem::path MakeScratchFolder(const std::string& prefix) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(entropy()));
    std::error_code error;
    // A name already taken makes create_directory return false, so the loop draws another number
    // and never hands out a folder that something else may be using.
    if (std::filesystem::create_directory(folder, error)) return folder;
  }
  std::abort();
}

ScratchWorkingDirectory::ScratchWorkingDirectory()
    : previous_(std::filesystem::current_path()), path_(MakeScratchFolder("tavolen-net-")) {
  std::filesystem::current_path(path_);
}

ScratchWorkingDirectory::~ScratchWorkingDirectory() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchWorkingDirectory::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream file(path_ / name, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tavolen::testing
