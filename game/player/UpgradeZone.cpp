/*
 * Holds the static pointer to the zone; only its current holder clears it.
 */
#include "game/player/UpgradeZone.h"

void UpgradeZone::Awake() {
    instance = this;
}

void UpgradeZone::OnDestroy() {
    if (instance == this) instance = nullptr;
}
