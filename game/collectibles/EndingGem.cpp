/*
 * Gives one reused gem object the mesh of the requested level, passes it to the mine layout, and
 * spins it with a single tween held in `_rotTw`.
 */
#include "game/collectibles/EndingGem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tweens.h"
#include "game/flow/MineActiveManager.h"
#include "game/presentation/ResourceManager.h"

void EndingGem::InitGemInfo(int level) {
    if (!_myMF) _myMF = GetComponent<engine::MeshFilter>();
    const ResourceManager* res = ResourceManager::instance;
    if (_myMF && res && level >= 0 && level < static_cast<int>(res->GemMeshes.size())) {
        _myMF->sharedMesh = res->GemMeshes[static_cast<std::size_t>(level)];
    } else if (_myMF && res) {
        engine::Log::Error("EndingGem: no gem shape " + std::to_string(level));
    }
    // Runs even when the level has no shape, so the layout still gets the gem, with its former
    // mesh.
    if (MineActiveManager::instance) MineActiveManager::instance->SetEndingGem(*this);
}

void EndingGem::StartGemRotation() {
    // Two live tweens would drive the same rotation, so the old one is killed and its leftover
    // angle cleared first.
    if (_rotTw) {
        _rotTw->Kill();
        transform().SetLocalRotation(engine::Identity());
    }
    // Each loop adds a further 180° to where the last one ended, so the linear turn has no jump
    // back.
    _rotTw = engine::DoLocalRotate(transform(), {0.0f, 180.0f, 0.0f}, kHalfTurnSeconds,
                                   engine::RotateMode::Beyond360)
                 ->SetEase(engine::Ease::Linear)
                 ->SetLoops(-1, engine::LoopType::Incremental);
}

void EndingGem::StopGemRotation() {
    if (_rotTw) _rotTw->Kill();
    _rotTw.reset();
    transform().SetLocalRotation(engine::Identity());
}
