// Marks the sell zone's trigger. The avatar sells its bag while it stands inside, and its
// pointing arrow aims here once the bag is full. One per scene, published in `instance`
// from Awake to OnDestroy.
#pragma once

#include "engine/core/Component.h"

class SellZone : public engine::Component {
public:
    static inline SellZone* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
};
