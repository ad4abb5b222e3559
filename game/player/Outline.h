// The outline list of a model: numbered slots, each holding one renderer that is drawn with
// an outline. Putting a renderer into a slot outlines it and lets the renderer that held the
// slot before go back to plain drawing (unless another slot still holds it).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

class Outline : public engine::Component {
public:
    // Slot → renderer; an empty Ref is a free slot. Grows as slots are set.
    std::vector<engine::Ref<engine::MeshRenderer>> OutlineTargets;

    // Puts `renderer` (null: nothing) into `slot` (≥ 0; a negative slot is refused).
    void SetTarget(int slot, engine::MeshRenderer* renderer);
    engine::MeshRenderer* Target(int slot) const;

private:
    bool Holds(const engine::MeshRenderer* renderer) const;
};
