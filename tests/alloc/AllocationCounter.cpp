#include "alloc/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MINE_ALLOC_STACKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MINE_ALLOC_STACKS 1
#endif
#endif
#ifdef MINE_ALLOC_STACKS
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Plain thread-locals of trivial types: reading them never allocates.
thread_local int countingDepth = 0;
thread_local long long allocations = 0;

#ifdef MINE_ALLOC_STACKS
// MINE_ALLOC_STACKS=1 in a sanitizer build prints the stack of every counted allocation to
// stderr, to find where one comes from.
const bool printStacks = std::getenv("MINE_ALLOC_STACKS") != nullptr;
#endif

void Note() {
    if (countingDepth == 0) return;
    ++allocations;
#ifdef MINE_ALLOC_STACKS
    if (printStacks) __sanitizer_print_stack_trace();
#endif
}

// `size` bytes (at least one) aligned to `align`, calling the new-handler until they come,
// as operator new must; bad_alloc when there is no handler.
void* Allocate(std::size_t size, std::size_t align = 0) {
    Note();
    if (size == 0) size = 1;
    for (;;) {
        void* p = align == 0 ? std::malloc(size)
                             : std::aligned_alloc(align, (size + align - 1) / align * align);
        if (p) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* CollisionAlloc(std::size_t size, int alignment) {
    Note();
    const auto a = static_cast<std::size_t>(alignment < 16 ? 16 : alignment);
    return std::aligned_alloc(a, ((size == 0 ? 1 : size) + a - 1) / a * a);
}

void CollisionFree(void* p) {
    std::free(p);
}

// The collision library's own allocator is switched to the counting one before main, while
// nothing has been allocated through it yet.
const bool collisionHooked = [] {
    btAlignedAllocSetCustomAligned(CollisionAlloc, CollisionFree);
    return true;
}();

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace testsupport {

CountAllocations::CountAllocations() : start_(allocations) {
    (void)collisionHooked;
    ++countingDepth;
}
CountAllocations::~CountAllocations() {
    --countingDepth;
}
long long CountAllocations::count() const {
    return allocations - start_;
}
void CountAllocations::Reset() {
    start_ = allocations;
}

}  // namespace testsupport
