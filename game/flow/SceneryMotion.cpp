/*
 * Both routines keep a start value and the total elapsed game time, and work out each frame's
 * value from those two, so uneven frame times add no drift. They wait a frame before the first
 * change and set nothing back when stopped.
 */
#include "game/flow/SceneryMotion.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"

namespace SceneryMotion {

engine::Routine ScrollTexture(std::shared_ptr<engine::Material> material, engine::Vec2 delta,
                              float seconds, bool restart) {
    if (!material || seconds <= 0.0f) co_return;
    const engine::Vec2 start = material->GetTextureOffset("_MainTex");
    double elapsed = 0.0;
    for (;;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime;
        double passes = elapsed / seconds;
        // After 5 seconds with a pass of 2, passes is 2.5: restart keeps 0.5, otherwise the offset
        // stands 2.5 deltas from the start.
        if (restart) passes -= std::floor(passes);
        material->SetTextureOffset("_MainTex", start + delta * static_cast<float>(passes));
    }
}

engine::Routine BobLocalY(engine::Ref<engine::GameObject> target, float toY, float seconds) {
    if (!target || seconds <= 0.0f) co_return;
    const float fromY = target->transform().localPosition().y;
    double elapsed = 0.0;
    for (;;) {
        co_await engine::NextFrame();
        if (!target) co_return;
        elapsed += engine::Time::deltaTime;
        // Forward legs run 0..1, the yoyo legs play the same easing backwards.
        const double leg = std::fmod(elapsed, 2.0 * seconds) / seconds;
        // With seconds at 2 and 3 elapsed, leg is 1.5 and u is 0.5, so the label is at sin(π/4),
        // about 0.71 of the way.
        const double u = leg <= 1.0 ? leg : 2.0 - leg;
        const double eased = std::sin(u * std::numbers::pi / 2.0);
        engine::Vec3 p = target->transform().localPosition();
        p.y = fromY + (toY - fromY) * static_cast<float>(eased);
        target->transform().SetLocalPosition(p);
    }
}

}  // namespace SceneryMotion
