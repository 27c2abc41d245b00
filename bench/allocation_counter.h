// Counting heap allocations: this executable replaces the global operator new and delete (every form)
// with ones that count each allocation and can catch the backtrace of one.
#pragma once

#include <cstdint>

namespace tavolen::bench {

// Result: the number of calls of any operator new so far in this process.
std::uint64_t AllocationCount();
// Result: the calls of any operator new so far on the calling thread (the engine's workers left out).
std::uint64_t AllocationCountOnThisThread();

// While armed, the first allocation has its backtrace kept; later ones are only counted until it is
// forgotten.
void ArmAllocationTrace(bool armed);

// Forgets the kept backtrace, so the next armed allocation is caught again.
void ForgetAllocationTrace();

// Prints the kept backtrace to standard output. Result: 1 when one was kept, else 0.
int PrintAllocationTrace();

}  // namespace tavolen::bench
