/*
 * Sets button visibility in one pass per enabling, and supplies the static steps that
 * CheckADUiShow repeats in its loop. The pass goes from network to icon switch to video readiness,
 * and a missing network ends it early.
 */
#include "game/services/ADUiShow.h"

#include "game/services/AD.h"
#include "game/services/NetServe.h"
#include "game/util/FDebug.h"

using FDebug::debug;

bool ADUiShow::HaveNet() {
    return NetServe::isHaveNet;
}

bool ADUiShow::VideoIconShow() {
    return NetServe::isVideoIconShow;
}

void ADUiShow::SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const auto& o : objects) {
        if (o) o->SetActive(shown);
    }
}

void ADUiShow::HideForNoNet(const std::vector<engine::Ref<engine::GameObject>>& buttons) {
    debug::LogErrorBoldItalic("ADUiShow: 无网络 关闭此按钮");
    SetShown(buttons, false);
}

void ADUiShow::ApplyIconSwitch(const std::vector<engine::Ref<engine::GameObject>>& closeObj) {
    // This step only hides; with the switch on, the objects stay as they are.
    if (!closeObj.empty() && !VideoIconShow()) SetShown(closeObj, false);
}

void ADUiShow::OnEnable() {
    if (AdButtons.empty()) return;
    if (!HaveNet()) {
        HideForNoNet(AdButtons);
        return;
    }
    ApplyIconSwitch(CloseObj);
    // Without a check to make, AdButtons keep their current visibility.
    if (!isCeckVideoReday || adName == ADName::None) return;
    if (AD::IsVideoReady(adName)) {
        SetShown(AdButtons, true);
    } else {
        debug::LogErrorBoldItalic("ADUiShow:" + ToString(adName) + "为准备好，关闭此按钮");
        SetShown(AdButtons, false);
    }
}
