// A developer panel: its close button hides it, its toggle switches AD.isSkipVideo (videos
// granted at once, no interstitials or native ads), and addCoin / addGem grant 100000 gold
// or 1000 diamonds, saved and shown at once. Nothing in the game opens it; a developer
// build reaches it through the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

class TestPanel : public engine::Component {
public:
    static constexpr double kCoinGrant = 100000.0;
    static constexpr int kGemGrant = 1000;

    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::Toggle> skipVideo;

    void Start() override;

    void addCoin();
    void addGem();
};
