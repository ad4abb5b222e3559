// Counts the heap allocations the calling thread makes while a CountAllocations scope is
// open: every form of the global operator new (replaced in AllocationCounter.cpp for the
// whole program) and every block the collision library allocates through its own allocator.
// Allocations by C libraries through malloc and those of other threads are not counted.
// Link AllocationCounter.cpp only into a program of its own (the allocation tests, the
// benchmarks), never beside tests that do not expect the counting allocator.
#pragma once

namespace testsupport {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    // Allocations made on this thread since the scope opened (or since the last Reset).
    long long count() const;
    void Reset();

private:
    long long start_;
};

}  // namespace testsupport
