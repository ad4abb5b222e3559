/*
 * Keeps the outlined flag of each renderer in step with the slots that hold it.
 */
#include "game/player/Outline.h"

#include <cstddef>

void Outline::SetTarget(int slot, engine::MeshRenderer* renderer) {
    if (slot < 0) return;
    const auto index = static_cast<std::size_t>(slot);
    if (OutlineTargets.size() <= index) OutlineTargets.resize(index + 1);
    engine::MeshRenderer* old = OutlineTargets[index].get();
    OutlineTargets[index] = renderer;
    // The slot is overwritten first so that Holds sees only the remaining holders: a renderer in
    // slots 0 and 1 stays outlined when slot 0 changes.
    if (old && old != renderer && !Holds(old)) old->outlined = false;
    if (renderer) renderer->outlined = true;
}

engine::MeshRenderer* Outline::Target(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= OutlineTargets.size()) return nullptr;
    return OutlineTargets[static_cast<std::size_t>(slot)].get();
}

bool Outline::Holds(const engine::MeshRenderer* renderer) const {
    for (const auto& target : OutlineTargets) {
        if (target.get() == renderer) return true;
    }
    return false;
}
