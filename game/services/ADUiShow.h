// Shows or hides a group of video buttons each time it is enabled: hidden without network,
// the `CloseObj` group hidden while the remote video-icon switch is off, and, when asked to
// check, shown only while a video of `adName` is ready.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/services/ADName.h"

class ADUiShow : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> AdButtons;
    std::vector<engine::Ref<engine::GameObject>> CloseObj;
    bool isCeckVideoReday = false;
    ADName adName = ADName::None;

    void OnEnable() override;

    // The shared steps of both components. The network flags are NetServe's.
    static bool HaveNet();
    static bool VideoIconShow();
    static void SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown);
    // No network: the log line and the buttons hidden.
    static void HideForNoNet(const std::vector<engine::Ref<engine::GameObject>>& buttons);
    // The video-icon switch off: `closeObj` hidden.
    static void ApplyIconSwitch(const std::vector<engine::Ref<engine::GameObject>>& closeObj);
};
