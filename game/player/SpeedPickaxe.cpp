/*
 * Marks the pickup as the speed kind, hides a child and starts its flight.
 */
#include "game/player/SpeedPickaxe.h"

#include "engine/core/GameObject.h"

void SpeedPickaxe::ActiveItem() {
    SetMyType(FreeItemType::SpeedPickaxe);
    if (engine::Transform* child = transform().GetChild(2)) child->gameObject().SetActive(false);
    StartCoroutine(FlyToPlayer());
}
