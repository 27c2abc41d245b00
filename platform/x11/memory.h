// Backing memory pages at once rather than one fault at a time.
#pragma once

#include <cstddef>

namespace tavolen::platform::x11 {

// Asks the kernel to back the bytes at once (Linux 5.14 and later; older kernels fault the pages in as
// they are touched, which is merely slower).
void PopulateMemory(void* start, std::size_t bytes);

}  // namespace tavolen::platform::x11
