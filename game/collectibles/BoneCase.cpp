/*
 * Lights pieces of a fossil case by giving them a second material. ChangePieceMat lights one,
 * switches the cameras to it and pulses the whole case, and the end of the pulse hands control
 * back to GameManager.
 */
#include "game/collectibles/BoneCase.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/presentation/ResourceManager.h"

namespace {

engine::MeshRenderer* PieceRenderer(const engine::Transform& set, int index) {
    engine::Transform* piece = set.GetChild(index);
    return piece ? piece->gameObject().GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
}

std::shared_ptr<engine::Material> LitMat() {
    const ResourceManager* res = ResourceManager::instance;
    return res && res->BoneMats.size() > 1 ? res->BoneMats[1] : nullptr;
}

}  // namespace

void BoneCase::OpenPiece(int index) {
    if (auto* renderer = PieceRenderer(transform(), index)) renderer->SetMaterial(LitMat());
}

void BoneCase::OpenAllPiece() {
    // The last child is left out: with four children, pieces 0 to 2 are lit.
    for (int i = 0; i < transform().childCount() - 1; ++i)
        OpenPiece(i);
}

bool BoneCase::IsPieceLit(int index) const {
    const auto* renderer = PieceRenderer(transform(), index);
    const auto lit = LitMat();
    // Without the test on `lit`, a missing material would match a renderer that has none and count
    // as lit.
    return renderer && lit && renderer->sharedMaterial == lit;
}

engine::Vec3 BoneCase::GetMovePos() const {
    const engine::Transform* first = transform().GetChild(0);
    return first ? first->position() : transform().position();
}

void BoneCase::ChangePieceMat(int index, bool isCollect) {
    OpenPiece(index);
    if (GameManager* gm = GameManager::instance) {
        gm->OnOffBoneCaseCam(true);
        gm->OnOffBoneCam(false);
        gm->SetBoneCaseCamFollowTarget(transform().GetChild(index));
    }
    // Two yoyo loops scale the case up to kPulseScale and back, so it ends at its starting size
    // before the callback runs. The callback looks the manager up again because it runs later.
    engine::DoScale(transform(), kPulseScale, kPulseSeconds)
        ->SetDelay(kPulseDelay)
        ->SetEase(engine::Ease::InSine)
        ->SetLoops(2, engine::LoopType::Yoyo)
        ->OnComplete([isCollect] {
            if (GameManager::instance) GameManager::instance->BoneCamOffDelay(isCollect);
        });
}
