/*
 * Runs the charge as three tweens of equal length started together; the end of the scaling one
 * triggers the blast, which finds veins by a sphere query around the charge's raised position.
 */
#include "game/player/TNT.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/player/MineSet.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"

void TNT::ActiveItem() {
    SetMyType(FreeItemType::TNT);
    if (engine::Transform* fuse = transform().GetChild(0)) fuse->gameObject().SetActive(true);
    engine::Transform& t = transform();
    engine::DoMoveY(t, 1.0f, kFuseSeconds);
    engine::DoShakeRotation(t, kFuseSeconds, 20.0f, 20, 10.0f, false);
    // The callback runs 1.4 s later, so it holds a Ref it can test instead of a bare this.
    engine::Ref<TNT> self(this);
    engine::DoScale(t, 2.0f, kFuseSeconds)->SetEase(engine::Ease::OutSine)->OnComplete([self] {
        if (!self) return;
        self->TNTPopMines();
        if (AudioManager::instance) AudioManager::instance->PlayTNTSound();
        if (ParticleManager::instance)
            ParticleManager::instance->SpawnTNTEffect(self->transform().position());
        // Destruction comes last because the blast and its effect still read the charge's
        // position.
        self->world().Destroy(&self->gameObject());
    });
}

void TNT::TNTPopMines() {
    const engine::Vec3 pos = transform().position();
    for (engine::Collider* col : engine::Physics::OverlapSphere(pos, kBlastRadius)) {
        if (MineSet* set = col->gameObject().GetComponent<MineSet>())
            set->AttackMine(kBlastDamage, pos, true);
    }
}
