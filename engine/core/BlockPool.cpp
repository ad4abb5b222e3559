#include "engine/core/BlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define MINE_POISON_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MINE_POISON_BLOCKS 1
#endif
#endif
#ifdef MINE_POISON_BLOCKS
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace blockpool {
namespace {

constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kClasses = kLargest / kGrain + 1;

struct FreeBlock {
    FreeBlock* next;
};

// The free list of each size class, by size / kGrain rounded up. Plain pointers, so that
// nothing runs at exit: a block may still come back after statics are destroyed.
FreeBlock* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}

// While a block is on a free list only its link may be touched.
void Poison(void* block, std::size_t c) {
#ifdef MINE_POISON_BLOCKS
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock),
                              c * kGrain - sizeof(FreeBlock));
#else
    (void)block;
    (void)c;
#endif
}
void Unpoison(void* block, std::size_t c) {
#ifdef MINE_POISON_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(block, c * kGrain);
#else
    (void)block;
    (void)c;
#endif
}

}  // namespace

void* Take(std::size_t size) {
    if (size == 0) size = 1;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = freeLists[c]) {
        freeLists[c] = block->next;
        Unpoison(block, c);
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
    Poison(block, c);
}

}  // namespace blockpool
}  // namespace engine
