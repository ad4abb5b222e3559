// Marks the hat shop's trigger: entering it opens the hat shop popup, leaving it closes the
// popup. The avatar does both; this component only identifies the zone.
#pragma once

#include "engine/core/Component.h"

class HatShop : public engine::Component {};
