/*
 * Plays the stage banner as one coroutine: wait, pop in together with the sparks, hold, shrink and
 * hide. Show restarts that coroutine, and each run first puts the banner and sparks back to their
 * starting state, so an interrupted run leaves nothing behind.
 */
#include "game/ui/StageClearBanner.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void StageClearBanner::Awake() {
    instance = this;
}

void StageClearBanner::OnDestroy() {
    // A newer banner that has already registered itself keeps its place.
    if (instance == this) instance = nullptr;
}

bool StageClearBanner::showing() const {
    return transform().childCount() > 0 && transform().GetChild(0)->gameObject().activeSelf();
}

void StageClearBanner::Show(int shownNumber) {
    if (_showCo) StopCoroutine(_showCo);
    _showCo = StartCoroutine(ShowRoutine(shownNumber));
}

// The waits add up to 0.4 + 0.3 + 0.75 + 0.2 = 1.65 seconds.
engine::Routine StageClearBanner::ShowRoutine(int shownNumber) {
    if (transform().childCount() == 0) co_return;
    engine::Transform& banner = *transform().GetChild(0);
    banner.gameObject().SetActive(false);
    co_await engine::WaitForSeconds(kAppearDelay);
    if (engine::Text* t = title.get()) t->text = "关卡 " + std::to_string(shownNumber);
    // Stopping the old coroutine does not by itself end its scale tween, which would fight the new
    // one.
    engine::KillTweensOf(&banner);
    banner.SetLocalScale(engine::Vec3(0.0f));
    banner.gameObject().SetActive(true);
    engine::DoScale(banner, 1.0f, kPopSeconds)->SetEase(engine::Ease::OutBack);
    Burst();
    // The wait covers the pop as well as the hold, 1.05 seconds, so the sparks, gone after 0.7,
    // have vanished before the banner shrinks.
    co_await engine::WaitForSeconds(kPopSeconds + kHoldSeconds);
    engine::DoScale(banner, 0.0f, kLeaveSeconds)->SetEase(engine::Ease::InBack);
    co_await engine::WaitForSeconds(kLeaveSeconds);
    banner.gameObject().SetActive(false);
}

void StageClearBanner::Burst() {
    const float n = static_cast<float>(sparks.size());
    float k = 0.0f;
    for (const engine::Ref<engine::Image>& ref : sparks) {
        engine::Image* spark = ref.get();
        if (!spark) continue;
        auto* rt = spark->GetComponent<engine::RectTransform>();
        // The half step keeps sparks off the axis at angle 0: with eight of them the first flies
        // at 22.5 degrees, the next at 67.5.
        const float a = 2.0f * std::numbers::pi_v<float> * (k + 0.5f) / n;
        // The reach varies between 70% and 100% in a fixed pattern, the same on each run: spark 0
        // goes 294 units, spark 1 about 341, spark 2 about 387, spark 3 about 308.
        const float reach = kSparkReach * (0.7f + 0.3f * std::fmod(k * 0.37f, 1.0f));
        k += 1.0f;
        // An old fade left running would hide the spark again when it completed.
        engine::KillTweensOf(spark);
        engine::KillTweensOf(rt);
        spark->SetAlpha(1.0f);
        rt->SetAnchoredPosition(engine::Vec2(0.0f));
        spark->gameObject().SetActive(true);
        // The height is cut to 60%, which makes the burst a wide ellipse.
        const engine::Vec2 end(std::cos(a) * reach, std::sin(a) * reach * 0.6f);
        engine::DoTo([rt] { return rt->anchoredPosition(); },
                     [rt](const engine::Vec2& v) { rt->SetAnchoredPosition(v); }, end,
                     kSparkSeconds, engine::Ref<engine::Object>(rt), rt)
            ->SetEase(engine::Ease::OutSine);
        engine::Ref<engine::Image> keep = ref;
        engine::DoFade(*spark, 0.0f, kSparkSeconds)
            ->SetEase(engine::Ease::InQuint)
            ->OnComplete([keep] {
                if (keep) keep->gameObject().SetActive(false);
            });
    }
}
