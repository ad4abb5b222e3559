// Diamonds as flying icons on the screen canvas: every diamond earned flies from where it
// was earned to the HUD's diamond counter and is credited when it arrives. A sold diamond
// piece sends one from its world position; a completed bone case bursts 40 from around the
// screen centre, one per frame.
//
// One per scene, on an object that covers the canvas (the icons are anchored at its lower
// left, so screen pixels times `_screenScaleValue` place them). Published in `instance` from
// Awake to OnDestroy. Icons are pooled children of this object: 10 made at start, more
// when more fly at once, never destroyed. A sold piece's diamond exists only as a flying
// icon until it arrives; the bone case's 40 are already in the store when they burst
// (DataManager::CreditDiaInFlight), so their arrival only moves the counter on. Main thread
// only.
#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class RectTransform;
}

class DiaManager : public engine::Component {
public:
    static constexpr int kPoolSize = 10;
    static constexpr int kBoneCollectDia = 40;
    static constexpr float kFlightSeconds = 1.2f;
    static constexpr float kBurstDelay = 0.2f;
    // Burst scatter in screen pixels: [−200, 200) on each axis.
    static constexpr int kBurstScatter = 200;

    static inline DiaManager* instance = nullptr;

    // The counter's icon the diamonds head for (scene setting).
    engine::Ref<engine::RectTransform> _targetDiaRect;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Flies one diamond from the screen point of world position `pos` to the counter.
    void SpawnDia(engine::Vec3 pos);
    // Flies 40 diamonds, one per frame after 0.2 s, from around the burst centre.
    void GetBoneCollectDia();
    // Canvas units per screen pixel; also centres the burst on the screen.
    void SetScreenScaleValue(float value);
    // Credits one diamond and redraws the counter.
    void GetDia();
    // One of the bone case's diamonds, credited ahead, reached the counter.
    void GetCreditedDia();
    // An idle icon from the pool, or a new one when all are flying.
    engine::RectTransform* GetDiaRect();
    void ReturnDia(engine::RectTransform* dia);

    std::size_t pooledCount() const { return _diaQueue.size(); }
    int createdCount() const { return _createdCount; }
    float screenScaleValue() const { return _screenScaleValue; }
    engine::Vec2 boneGetDiaDefaultPos() const { return _boneGetDiaDefaultPos; }

private:
    engine::Routine StartRoutine();
    engine::Routine BoneCollectDiaRoutine();
    engine::RectTransform* MakeDia();
    // Switches the icon on at a screen pixel and flies it to the counter; `creditedAhead`:
    // its diamond is in the store already.
    void Fly(engine::RectTransform* dia, engine::Vec2 screen, bool creditedAhead = false);

    std::deque<engine::Ref<engine::RectTransform>> _diaQueue;
    float _screenScaleValue = 1.0f;
    engine::Vec2 _boneGetDiaDefaultPos{621.0f, 1344.0f};
    int _createdCount = 0;
};
