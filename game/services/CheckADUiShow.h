// The looping form of ADUiShow: while enabled it checks again and again, 30 s after a pass
// without network, 10 s after a pass that found no video ready and 100 s otherwise (game
// time). The loop ends when its object is deactivated and starts anew when enabled.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/services/ADName.h"

class CheckADUiShow : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> AdButtons;
    std::vector<engine::Ref<engine::GameObject>> CloseObj;
    bool isCeckVideoReday = false;
    ADName adName = ADName::None;

    void OnEnable() override;

private:
    // One pass; returns the seconds to wait before the next.
    float Pass();
    static engine::Routine CheckLoop(CheckADUiShow* self);
};
