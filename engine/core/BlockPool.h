// Storage reused from one short-lived object to the next (tweens, routine frames and their
// states): a block is taken from a free list of blocks of its size class and goes back there
// when its object ends, so that once the first objects of each size have come and gone,
// starting and ending them every frame makes no heap allocation. Blocks are never handed
// back to the heap. Main thread only, like the objects kept in it. In a sanitizer build a
// block on a free list is poisoned, so a use after its end is still reported.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace engine {
namespace blockpool {

// Sizes above this come from the heap every time.
inline constexpr std::size_t kLargest = 1024;

// A block of at least `size` bytes aligned for any ordinary type.
void* Take(std::size_t size);
// Hands back a block Take gave for `size`.
void Give(void* block, std::size_t size) noexcept;

// For std::allocate_shared and containers.
template <class T>
struct Allocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned type");

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace blockpool
}  // namespace engine
