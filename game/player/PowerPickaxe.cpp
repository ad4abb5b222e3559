/*
 * Marks the pickup as the power kind, hides a child and starts its flight.
 */
#include "game/player/PowerPickaxe.h"

#include "engine/core/GameObject.h"

void PowerPickaxe::ActiveItem() {
    SetMyType(FreeItemType::PowerPickaxe);
    if (engine::Transform* child = transform().GetChild(2)) child->gameObject().SetActive(false);
    StartCoroutine(FlyToPlayer());
}
