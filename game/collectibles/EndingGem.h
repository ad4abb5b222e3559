// The one gem that ends every stage: it takes the shape of the stage's gem, sits spinning
// on top of the ending vein once the way to the end is open, rides on the miner's back
// through the clear walk and flies into the gem display (GemManager). Reused for every
// stage; it lives as GemManager's child 0 between stages, switched off.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class MeshFilter;
}

class EndingGem : public engine::Component {
public:
    // Seconds per half turn of the spin: 90° per second about the vertical axis.
    static constexpr float kHalfTurnSeconds = 2.0f;

    // Gives the gem shape `level` (ResourceManager::GemMeshes, 0..19) and hands the gem to
    // the stage's mine layout (MineActiveManager::SetEndingGem), which puts it spinning on top
    // of the ending vein.
    void InitGemInfo(int level);
    // Starts the endless spin from the identity rotation; a running spin is restarted.
    void StartGemRotation();
    // Stops the spin and turns the gem back to the identity rotation.
    void StopGemRotation();

    bool IsSpinning() const { return _rotTw && _rotTw->IsActive(); }

private:
    engine::MeshFilter* _myMF = nullptr;
    engine::TweenPtr _rotTw;
};
