/*
 * Holds the static pointer to the zone; only its current holder clears it.
 */
#include "game/player/SellZone.h"

void SellZone::Awake() {
    instance = this;
}

void SellZone::OnDestroy() {
    if (instance == this) instance = nullptr;
}
