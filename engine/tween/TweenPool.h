// Tweens are made in reused storage (engine/core/BlockPool.h): after the first tweens of
// each kind, a game starting and ending tweens every frame makes no heap allocation for them.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {

// std::make_shared for tweens, in pooled storage.
template <class T, class... Args>
std::shared_ptr<T> MakeTween(Args&&... args) {
    return std::allocate_shared<T>(blockpool::Allocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine
