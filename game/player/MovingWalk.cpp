/*
 * Opens the walkway one segment at a time: _movingCount is both the number of open segments and
 * the index of the next one to open, and the trigger box is resized to match after each opening.
 */
#include "game/player/MovingWalk.h"

#include <cstddef>

#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"

void MovingWalk::Awake() {
    instance = this;
    _myCol = GetComponent<engine::BoxCollider>();
    const int n = transform().childCount();
    for (int i = 0; i < n && i < Define::MovingMaxLevel; ++i) {
        _movingParts[static_cast<std::size_t>(i)] = &transform().GetChild(i)->gameObject();
    }
}

void MovingWalk::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MovingWalk::OpenMovingWalk() {
    // A saved Moving level beyond the built segments must not index past them.
    if (_movingCount >= Define::MovingMaxLevel) return;
    engine::GameObject* part = _movingParts[static_cast<std::size_t>(_movingCount)].get();
    if (!part) return;
    part->SetActive(true);
    _movingCount += 1;

    engine::BoxCollider* col = _myCol.get();
    if (!col) return;
    // The trigger is off only before the first segment, so this runs once until ResetMovingWalk
    // disables it again.
    if (!col->enabled()) {
        col->SetEnabled(true);
        if (GameManager::instance) GameManager::instance->FirstOnMovingWalk();
    }
    const float length = kSegmentLength * static_cast<float>(_movingCount);
    col->size = engine::Vec3(kWidth, kHeight, length);
    // A box extends both ways from its centre, so half the length keeps its near end at the
    // origin: two segments give length 6 and centre z 3.
    col->center = engine::Vec3(0.0f, 0.0f, length * 0.5f);
}

void MovingWalk::ResetMovingWalk() {
    _movingCount = 0;
    if (engine::BoxCollider* col = _myCol.get()) col->SetEnabled(false);
    for (const auto& part : _movingParts) {
        if (part) part->SetActive(false);
    }
}
