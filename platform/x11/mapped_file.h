// A read-only file mapped into memory for as long as the object lives.
#pragma once

#include <cstddef>

namespace tavolen::platform::x11 {

class MappedFile {
 public:
  // Maps the whole file; on failure the object is empty (Data() is nullptr).
  explicit MappedFile(const char* path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const void* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tavolen::platform::x11
