// Counts the heap allocations made through operator new on the calling thread. The bench
// program replaces the global operator new (AllocCounter.cpp), so every allocation of the
// game, the engine and the standard library in a stretch of code is seen; allocations by C
// libraries through malloc are not.
#pragma once

#include <cstdint>

namespace bench {

// Allocations made on this thread since the program started.
std::uint64_t AllocationsSoFar();

}  // namespace bench
