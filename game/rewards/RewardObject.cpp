/*
 * Passes a touch to the reward manager and switches the collider on; without a manager or
 * collider, nothing happens.
 */
#include "game/rewards/RewardObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/rewards/RewardManager.h"

void RewardObject::TouchRVObject() {
    if (RewardManager::instance) RewardManager::instance->ShowRewardPopup(_myType, this);
}

void RewardObject::OnActiveObject() {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}
