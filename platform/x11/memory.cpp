// Large pixel blocks are mapped and populated in one system call, which costs far less than taking their
// pages one fault at a time.
#include "platform/x11/memory.h"

#include <sys/mman.h>

#include "platform/core/os.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace tavolen::platform::x11 {

void PopulateMemory(void* start, std::size_t bytes) {
  madvise(start, bytes, MADV_POPULATE_WRITE);
}

}  // namespace tavolen::platform::x11

namespace tavolen::platform::os {

void* MapPixelBlock(std::size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  x11::PopulateMemory(block, bytes);
  return block;
}

void UnmapPixelBlock(void* block, std::size_t bytes) {
  munmap(block, bytes);
}

}  // namespace tavolen::platform::os
