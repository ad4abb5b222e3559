// The fixed scenery around the stage copies: the main floor sized for the stage (it
// reaches from world z 0 to the floor length), the floor textures, two drifting water
// surfaces, the end bridge (a gap before the ending area at floor length + 16 during
// play, joined at + 14 once the way to the stage's end opens), the bridge of the
// stage-clear walk, and the manager set with its revenue zone, which open from stage 1 on
// and once, with a store review request, when the first gem reaches its display.
//
// Its object's children by index: 2 main floor (a mesh spanning one unit per scale unit),
// 3 end bridge, 4 walk bridge, 6 and 7 the water surfaces (each renderer gets its own
// material copy). One per scene, published in `instance` from Awake to OnDestroy. The
// customers, the avatar's controller and the store review are reached through their
// `instance`; one that is absent is skipped.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

class BackGroundManager : public engine::Component {
public:
    static inline BackGroundManager* instance = nullptr;

    // Scene settings.
    engine::Ref<engine::GameObject> _managerSet;
    engine::Ref<engine::GameObject> _revenueZone;
    std::shared_ptr<engine::Material> _endFloorMat;
    std::shared_ptr<engine::Material> _mainFloorMat1;
    std::shared_ptr<engine::Material> _mainFloorMat1_1;
    std::shared_ptr<engine::Material> _mainFloorMat2;  // tiled: one texture per 4 units

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetFloorSize();
    // isClear: the floor beyond the end bridge shows the current stage's texture (the
    // stage being entered on the clear walk) instead of the next stage's.
    void SetFloorTexture(bool isClear);
    void ManagerSetOpen();
    void FirstManagerSetOpen();
    void LinkEndBridge();
    void UnlinkEndBridge();
    void MoveBridgeOff();
    // World z the avatar walks to at the start of the clear walk: floor length − 0.5.
    float GetClearMoveTargetPosZ() const;

    engine::Transform* mainFloor() const { return TransformOf(_mainFloor); }
    engine::Transform* endBridge() const { return TransformOf(_endBridge); }
    engine::GameObject* moveBridge() const { return _moveBridge.get(); }
    const std::shared_ptr<engine::Material>& water1() const { return _water1; }
    const std::shared_ptr<engine::Material>& water2() const { return _water2; }

private:
    static engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
        return object ? &object->transform() : nullptr;
    }
    engine::Routine ReviewRoutine();

    // The objects of the main floor and the end bridge, whose transforms are meant.
    engine::Ref<engine::GameObject> _mainFloor;
    engine::Ref<engine::GameObject> _endBridge;
    engine::Ref<engine::GameObject> _moveBridge;
    std::shared_ptr<engine::Material> _water1;
    std::shared_ptr<engine::Material> _water2;
    engine::TweenPtr _linkTw;
};
