// Storage for tweens that is reused from one tween to the next: a tween made with MakeTween
// lives, with its shared handle's count, in a block taken from a free list of blocks of its
// size, and its block goes back there when the last handle lets go. After the first tweens
// of each kind a game starting and ending tweens every frame makes no heap allocation for
// them. Blocks are never handed back to the heap. Main thread only, like the tweens.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {
namespace tweenpool {

// A block of at least `size` bytes aligned for any ordinary type, from the free list of its
// size class (sizes above kLargest come from the heap every time).
void* Take(std::size_t size);
// Hands back a block Take gave for `size`.
void Give(void* block, std::size_t size) noexcept;

inline constexpr std::size_t kLargest = 1024;

template <class T>
struct Allocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned tween");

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

}  // namespace tweenpool

// std::make_shared for tweens, in pooled storage.
template <class T, class... Args>
std::shared_ptr<T> MakeTween(Args&&... args) {
    return std::allocate_shared<T>(tweenpool::Allocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine
