/*
 * Copies the five material lists into one, so they must be filled before Awake.
 */
#include "game/presentation/ResourceManager.h"

void ResourceManager::Awake() {
    instance = this;
    MineMatsList = {MineMats1, MineMats2, MineMats3, MineMats4, MineMats5};
}

void ResourceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
