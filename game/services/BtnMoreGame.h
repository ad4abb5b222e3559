// The more-games button: a tap opens the SDK's more-games page. It exists only on an OPPO
// channel where the SDK offers the button (or in a desktop editor run); elsewhere it is
// destroyed when created.
#pragma once

#include "engine/core/Component.h"

class BtnMoreGame : public engine::Component {
public:
    // A desktop editor run (the SDK's answer is not asked); false in the game.
    static inline bool isEditor = false;

    void Awake() override;
};
