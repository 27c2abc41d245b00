/*
 * Ties a file mapping to an object's life, with null data meaning there is nothing to unmap.
 */
#include "platform/x11/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolen::platform::x11 {

MappedFile::MappedFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  // mmap refuses a length of zero, so an empty file ends like a failed open.
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    void* mapped = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      data_ = mapped;
      size_ = static_cast<std::size_t>(info.st_size);
    }
  }
  // The mapping stays valid without the descriptor.
  close(fd);
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) munmap(data_, size_);
}

}  // namespace tavolen::platform::x11
