/*
 * Runs the ADUiShow steps in a coroutine started on enabling, where each pass picks the delay
 * before the next.
 */
#include "game/services/CheckADUiShow.h"

#include "game/services/AD.h"
#include "game/services/ADUiShow.h"
#include "game/util/FDebug.h"
#include "game/util/Util.h"

using FDebug::debug;

void CheckADUiShow::OnEnable() {
    StartCoroutine(CheckLoop(this));
}

// A missing network or video gets the shorter waits, so buttons return soon after things improve;
// a settled state is checked less often.
float CheckADUiShow::Pass() {
    if (!ADUiShow::HaveNet()) {
        ADUiShow::HideForNoNet(AdButtons);
        return 30.0f;
    }
    ADUiShow::ApplyIconSwitch(CloseObj);
    if (!isCeckVideoReday || adName == ADName::None) return 100.0f;
    if (AD::IsVideoReady(adName)) {
        ADUiShow::SetShown(AdButtons, true);
        return 100.0f;
    }
    debug::LogErrorBoldItalic("ADUiShow:" + ToString(adName) + "未准备好，关闭此按钮");
    ADUiShow::SetShown(AdButtons, false);
    return 10.0f;
}

// The routine is owned by `self` and stops with it, so the pointer stays good.
engine::Routine CheckADUiShow::CheckLoop(CheckADUiShow* self) {
    for (;;) {
        // The component's fields are read anew in every pass, so a changed adName takes effect
        // after the current wait.
        const float wait = self->Pass();
        co_await Util::WaitGet(wait);
    }
}
