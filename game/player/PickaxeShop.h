// Marks the pickaxe shop's trigger: entering it opens the pickaxe shop popup, leaving it
// closes the popup. The avatar does both; this component only identifies the zone.
#pragma once

#include "engine/core/Component.h"

class PickaxeShop : public engine::Component {};
