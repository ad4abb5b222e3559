// The moving walkway: up to five segments, its children in order, each 3 units long along
// the walkway's local +z with the first starting at its origin. Each Moving level opens
// one more segment; the box trigger on this object always covers exactly the open ones
// and is disabled while none is open. Standing on it speeds the avatar up (the avatar
// tells it by the component); the first open segment of a stage starts the surface scroll
// of the game manager.
//
// One per scene, published in `instance` from Awake to OnDestroy. The scene builds it with
// every segment off and the trigger disabled.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/economy/Define.h"

class MovingWalk : public engine::Component {
public:
    // Length of one segment along local +z, and the trigger's width and height.
    static constexpr float kSegmentLength = 3.0f;
    static constexpr float kWidth = 2.4f;
    static constexpr float kHeight = 2.0f;

    static inline MovingWalk* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Opens the next segment. Past the last segment nothing changes.
    void OpenMovingWalk();
    // Closes every segment and disables the trigger.
    void ResetMovingWalk();

    int movingCount() const { return _movingCount; }

private:
    std::array<engine::Ref<engine::GameObject>, Define::MovingMaxLevel> _movingParts;
    engine::Ref<engine::BoxCollider> _myCol;
    int _movingCount = 0;
};
