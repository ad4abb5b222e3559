// The exit confirmation opened by the device's back key (Escape). When the publisher SDK
// has an exit dialog of its own, the back key opens that one instead. While the panel is
// shown the game is paused (time scale 0), the corner video ad is closed and the native
// message ad fills the HUD's message frame; an interstitial "exit_game" is asked for as the
// panel opens. `BtnExit` quits the app; `BtnNo` closes the panel and resumes the game.
//
// Sits on an object that stays active (it reads the key every frame); `Panel` is the
// panel's own object, hidden in the scene. The buttons are bound when it starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace New {

class ExitPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Button> BtnExit;
    engine::Ref<engine::Button> BtnNo;

    void Start() override;
    void Update() override;

    void ShowPanel();
    void HidePanel();
};

}  // namespace New
