/*
 * Registers the bone at start and, when asked, scans its covers, stopping at the first still on.
 */
#include "game/collectibles/Bone.h"

#include "engine/core/GameObject.h"
#include "game/collectibles/BoneManager.h"

void Bone::Start() {
    if (BoneManager::instance) BoneManager::instance->RegisterBone(this);
}

bool Bone::GetCheck() const {
    for (const auto& cover : _coverMines) {
        if (cover && cover->activeSelf()) return false;
    }
    // Also the result for an empty cover list.
    return true;
}
