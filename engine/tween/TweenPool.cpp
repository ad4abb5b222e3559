#include "engine/tween/TweenPool.h"

namespace engine {
namespace tweenpool {
namespace {

constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kClasses = kLargest / kGrain + 1;

struct FreeBlock {
    FreeBlock* next;
};

// The free list of each size class, by size / kGrain rounded up. Plain pointers, so that
// nothing runs at exit: a handle may still be let go after statics are destroyed.
FreeBlock* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}

}  // namespace

void* Take(std::size_t size) {
    if (size == 0) size = 1;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = freeLists[c]) {
        freeLists[c] = block->next;
        return block;
    }
    return ::operator new(c* kGrain);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* free = ::new (block) FreeBlock{freeLists[c]};
    freeLists[c] = free;
}

}  // namespace tweenpool
}  // namespace engine
