// The stage-clear walk: the avatar rides over the walk bridge into the next stage while that
// stage is spawned, then the ending gem flies to its display and, once its sequence ends,
// control returns to the player.
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/BoneManager.h"
#include "game/collectibles/GemManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/StageManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kLegSeconds = 0.2f;
constexpr float kBridgeStep = 5.5f;
// The last leg runs from here to z 0, so it covers 35 units in 1.56 s, about 22 units per second.
constexpr float kEntryZ = -35.0f;
constexpr float kEntrySeconds = 1.56f;

}  // namespace

// Three tweens follow one another, each one's completion starting the next: 0.2 s to the
// background's target, 0.2 s for 5.5 units more, then 1.56 s into the new stage, 1.96 s in all.
// The avatar is drawn to x 0 and keeps its height. A leg that finds no avatar starts no tween, and
// the chain ends there.
void PlayerController::PlayerClearMove() {
    Player* player = _player.get();
    if (!player) return;
    // Switches the navigation agent off, so it has to come before the first tween: from here on
    // the tweens alone place the avatar.
    player->StartClearMove();
    // The stage clear stops the walkway's scroll and the next stage's first segment starts
    // it upward again.
    _isMovingUp = true;
    engine::Transform& t = player->transform();
    BackGroundManager* background = BackGroundManager::instance;
    const float z = background ? background->GetClearMoveTargetPosZ() : 0.0f;
    const engine::Vec3 target(0.0f, t.position().y, z);
    engine::Ref<PlayerController> self(this);
    engine::DoMove(t, target, kLegSeconds)->OnComplete([self, target] {
        if (self) self->ClearWalkLeg2(target);
    });
    ResetAIDamage();
}

void PlayerController::ClearWalkLeg2(engine::Vec3 target) {
    Player* player = _player.get();
    if (!player) return;
    target.z += kBridgeStep;
    engine::Ref<PlayerController> self(this);
    engine::DoMove(player->transform(), target, kLegSeconds)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self, target] {
            if (self) self->ClearWalkLeg3(target);
        });
}

void PlayerController::ClearWalkLeg3(engine::Vec3 target) {
    Player* player = _player.get();
    if (!player) return;
    // The jump back to the entry point comes before SpawnStage, and both happen in one call, so
    // the new stage is spawned with the avatar already at its entrance.
    target.z = kEntryZ;
    player->transform().SetPosition(target);
    target.z = 0.0f;
    if (BackGroundManager::instance) BackGroundManager::instance->UnlinkEndBridge();
    if (StageManager::instance) StageManager::instance->SpawnStage();
    if (BoneManager::instance) BoneManager::instance->BoneReset();
    engine::Ref<PlayerController> self(this);
    engine::DoMove(player->transform(), target, kEntrySeconds)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self] {
            if (self) self->ClearWalkEnd();
        });
}

void PlayerController::ClearWalkEnd() {
    // The agent comes back on only now, when no leg of the walk is moving the avatar any more.
    if (Player* player = _player.get()) player->EndClearMove();
    if (BackGroundManager::instance) BackGroundManager::instance->MoveBridgeOff();
    if (GemManager::instance) GemManager::instance->GemMove();
}

// Lifts the touch block that PlayerBagClear set. ClearWalkEnd leaves the block in place, so the
// avatar cannot be steered between the end of the walk and this call.
void PlayerController::EndClearAction() {
    if (UIManager::instance) UIManager::instance->OnOffTouchSafe(false);
    Player* player = _player.get();
    if (GameManager::instance)
        GameManager::instance->OnMainCam(player ? &player->transform() : nullptr);
    if (player) player->FootEffectReset();
    IsTouchStop = false;
}
