// A fossil bone hidden under ore veins of a stage below stage number 20. It is free once
// none of its cover objects is switched on; BoneManager then flies it into its case.
//
// The bone object's child 0 is the fossil model that flies into the case; the bone camera
// follows that model's child 0. `_coverMines` and `Index` are scene settings.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Bone : public engine::Component {
public:
    // Objects covering the bone (blocks of its veins, or whole veins). A destroyed one
    // counts as off.
    std::vector<engine::Ref<engine::GameObject>> _coverMines;
    // The bone's slot in its case, 0 to 2.
    int Index = 0;

    // Registers the bone with BoneManager.
    void Start() override;
    // True when no cover object is switched on.
    bool GetCheck() const;

    // Taken by BoneManager::GetBone and on its way into the case.
    bool isFreed() const { return _isFreed; }
    void MarkFreed() { _isFreed = true; }

private:
    bool _isFreed = false;
};
