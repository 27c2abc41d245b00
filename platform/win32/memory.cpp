// Large pixel blocks come straight from the system's virtual memory, zeroed.
#include <windows.h>

#include "platform/core/os.h"

namespace tavolen::platform::os {

void* MapPixelBlock(std::size_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void UnmapPixelBlock(void* block, std::size_t) {
  VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace tavolen::platform::os
