// The moment of a stage clear: while the miner walks into the next stage, a banner with
// the new stage's number pops up on the screen in a burst of sparks, then goes.
// It runs beside the clear sequence and changes nothing of it (its timing, its order, the
// touch blocking). The component sits on an always-active canvas element whose first
// child is the banner (hidden until shown); the sparks are images under that element too.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class StageClearBanner : public engine::Component {
public:
    static inline StageClearBanner* instance = nullptr;

    // After the miner has been carried to the walk's start, the banner pops in (out-back
    // scale) and the burst goes off; the banner stays kHoldSeconds, then shrinks away.
    // All of it within the walk's two seconds.
    static constexpr float kAppearDelay = 0.4f;
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kHoldSeconds = 0.75f;
    static constexpr float kLeaveSeconds = 0.2f;

    static constexpr float kSparkSeconds = 0.7f;
    static constexpr float kSparkReach = 420.0f;  // canvas units from the banner's middle

    // Set by the canvas builder.
    engine::Ref<engine::Text> title;
    std::vector<engine::Ref<engine::Image>> sparks;

    void Awake() override;
    void OnDestroy() override;

    // Celebrates entering stage `shownNumber` (counted from 1, as the HUD counts).
    void Show(int shownNumber);
    bool showing() const;

private:
    engine::Routine ShowRoutine(int shownNumber);
    void Burst();
    engine::RoutineHandle _showCo;
};
