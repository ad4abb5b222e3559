/*
 * Counts quick taps in real time: taps at 10.0, 10.9, 11.8, 12.7 and 13.6 seconds fire on the
 * fifth, since each gap is measured from the previous tap.
 */
#include "game/ui/yingxiaobao.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/Sdk.h"

void yingxiaobao::OnEnable() {
    Button::OnEnable();
    _tapCount = 0;
}

void yingxiaobao::OnPointerClick() {
    if (!IsInteractable()) return;
    const double now = engine::Time::realtimeSinceStartup;
    if (now - _lastTap > ResetTime) _tapCount = 0;
    _lastTap = now;
    if (++_tapCount < RequiredTapCount) return;
    Press();
    _tapCount = 0;
    engine::Log::Info("===调用营销包");
    Nuvo::Sdk::Get().ShowYXDebugDialog();
}
