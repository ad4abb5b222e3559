// Marks the upgrade zone's trigger. Standing inside opens the upgrade panel and view; the
// avatar's upgrade arrow aims here. One per scene, published in `instance`
// from Awake to OnDestroy.
#pragma once

#include "engine/core/Component.h"

class UpgradeZone : public engine::Component {
public:
    static inline UpgradeZone* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
};
