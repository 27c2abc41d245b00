// The replaced global allocation functions of the frame benchmark. They allocate with malloc and count
// every call; a caught backtrace is printed with backtrace_symbols_fd, which needs no heap.
#include "bench/allocation_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace tavolen::bench {
namespace {

constexpr int kTraceDepth = 32;

// These variables are constant-initialized, so an operator new that runs during another file's
// static initialization already finds them ready.
std::uint64_t allocations = 0;
thread_local std::uint64_t threadAllocations = 0;
bool traceArmed = false;
bool traceTaking = false;
// Number of frames held in trace; 0 also means that no backtrace is kept, so it decides whether
// the next armed allocation is caught.
int traceDepth = 0;
void* trace[kTraceDepth];

// glibc's backtrace loads its unwinder on first use (with malloc); do that once, before any counting matters.
const int kUnwinderLoaded = [] {
  void* frames[2];
  return backtrace(frames, 2);
}();

void CountAllocation() {
  ++allocations;
  ++threadAllocations;
  // traceTaking stops recursion: if backtrace itself allocates, that nested call is still counted
  // but returns here, since traceDepth is still 0 at that point and could not stop it.
  if (!traceArmed || traceDepth != 0 || traceTaking) return;
  traceTaking = true;
  traceDepth = backtrace(trace, kTraceDepth);
  traceTaking = false;
}

void* Allocate(std::size_t size) {
  CountAllocation();
  // malloc(0) may return null without having failed; asking for at least 1 byte makes null mean
  // failure alone. The call has been counted by then, even if it fails.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  CountAllocation();
  const auto align = static_cast<std::size_t>(alignment);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: size 100 at alignment 64
  // gives 163 / 64 * 64 = 128. Size 0 gives 0, so the next line asks for one whole alignment unit
  // instead.
  const std::size_t rounded = (size + align - 1) / align * align;
  void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

std::uint64_t AllocationCount() {
  return allocations;
}

std::uint64_t AllocationCountOnThisThread() {
  return threadAllocations;
}

void ArmAllocationTrace(bool armed) {
  // Disarming leaves a kept backtrace in place, so it can still be printed afterwards.
  traceArmed = armed;
}

void ForgetAllocationTrace() {
  traceDepth = 0;
}

int PrintAllocationTrace() {
  if (traceDepth == 0) return 0;
  // backtrace_symbols_fd writes straight to the descriptor, past stdio's buffer; without the
  // flush, earlier printf output could appear after the trace.
  std::fflush(stdout);
  backtrace_symbols_fd(trace, traceDepth, STDOUT_FILENO);
  return 1;
}

}  // namespace tavolen::bench

using tavolen::bench::Allocate;
using tavolen::bench::AllocateAligned;

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // The bad_alloc must be caught here, because an exception leaving a noexcept function ends the
    // process.
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  // Forwards to the scalar nothrow form, which counts the allocation once.
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
  return operator new(size, alignment, tag);
}

void operator delete(void* memory) noexcept {
  // free takes memory from both malloc and aligned_alloc, and ignores null, so every delete form
  // can ignore its size and alignment arguments. Frees are not counted.
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(memory);
}
