// The avatar's outfit, skate, boosts, pickaxe effects, arrows and the stage-clear walk.
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/economy/SavedValue.h"
#include "game/flow/GameManager.h"
#include "game/player/Outline.h"
#include "game/player/Player.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/ui/UIManager.h"
#include "game/util/Util.h"

namespace {

// Turns an index outside the list into null, negative ones included, so callers need only one
// check.
engine::GameObject* At(const std::vector<engine::GameObject*>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)];
}

}  // namespace

// Index 0 is the power effect and 1 the speed effect, as OnPickaxeEffect uses them; any other
// index gives null.
engine::GameObject* Player::pickaxeEffect(int i) const {
    return i == 0 || i == 1 ? _pickaxeEffects[i] : nullptr;
}
engine::GameObject* Player::pickaxeAuraEffect(int i) const {
    return i == 0 || i == 1 ? _pickaxeAuraEffects[i] : nullptr;
}
engine::GameObject* Player::skate(int i) const {
    return i == 0 || i == 1 ? _skates[i] : nullptr;
}
engine::GameObject* Player::pickaxeModel(int i) const {
    return At(_myPickaxes, i);
}
engine::GameObject* Player::hatModel(int i) const {
    return At(_myHats, i);
}

// --- Outfit ---

namespace {

// Shows model `index` of `models` in place of model `*current`, and outlines it in `slot`.
// An index outside the catalog (a damaged save) changes nothing.
bool SwapModel(const std::vector<engine::GameObject*>& models, int* current, int index,
               engine::GameObject* modelRoot, int slot, const char* what) {
    engine::GameObject* next = At(models, index);
    if (!next) {
        engine::Log::Error(std::string("Player: no ") + what + " " + std::to_string(index));
        return false;
    }
    // The old model is hidden before the new one is shown. When both are the same model it ends up
    // visible; the opposite order would hide it.
    if (engine::GameObject* old = At(models, *current)) old->SetActive(false);
    next->SetActive(true);
    *current = index;
    Outline* outline = modelRoot ? modelRoot->GetComponent<Outline>() : nullptr;
    if (modelRoot && !outline) outline = modelRoot->AddComponent<Outline>();
    if (outline) outline->SetTarget(slot, next->GetComponentInChildren<engine::MeshRenderer>(true));
    return true;
}

}  // namespace

void Player::ChangeHat(int index) {
    SwapModel(_myHats, &_currentHatIndex, index, _model, 1, "hat");
}

void Player::ChangePickaxe(int index) {
    SwapModel(_myPickaxes, &_currentPickaxeIndex, index, _model, 3, "pickaxe");
}

// --- Skate ---

void Player::SkateOn() {
    SetActive(_skates[0], true);
    SetActive(_skates[1], true);
    _isSkate = true;
    if (ParticleManager::instance)
        ParticleManager::instance->SpawnMinePopEffect(transform().position());
    // The walkway is tested first, so on it a full bag makes no difference to the speed.
    if (_isOnMovingWalk) {
        _speed = Define::SkateMovingWalkSpeed;
    } else {
        _speed = _isMax ? 4.8f : 3.6f;
    }
    // Step sounds are swapped only during a walk, the old one stopped before the new one starts;
    // an avatar standing still stays silent.
    if (_isMove) {
        PlayStepSound(false, false);
        PlayStepSound(true, true);
    }
}

void Player::SkateOff() {
    SetActive(_skates[0], false);
    SetActive(_skates[1], false);
    _isSkate = false;
    if (_isOnMovingWalk) {
        _speed = 6.0f;
    } else {
        // Off the walkway a full bag makes the avatar faster, 4 instead of 3.
        _speed = _isMax ? 4.0f : 3.0f;
    }
    if (_isMove) {
        PlayStepSound(true, false);
        PlayStepSound(false, true);
        if (_myAnim) _myAnim->Play("Walk");
    }
}

// --- Boosts and pickaxe effects ---

void Player::OnPickaxeSizeUP() {
    // The reach grows from 0.8 to 2.0, a factor of 2.5, the same as the hand's scale, so the
    // visible pickaxe keeps pace with what it can hit.
    _radius = 2.0f;
    if (_myHand) _myHand->SetLocalScale(engine::Vec3(2.5f));
}

void Player::OffPickaxeSizeUP() {
    _radius = 0.8f;
    if (_myHand) _myHand->SetLocalScale(engine::Vec3(1.0f));
    // Comes last, so the stop already finds the normal reach; it also ends a walk in progress.
    StopMove();
}

void Player::OnPickaxeEffect(FreeItemType type) {
    if (type == FreeItemType::TNT) return;
    // TNT has no pickaxe effect and has returned above; of the rest, PowerPickaxe takes slot 0 and
    // anything else slot 1. OffPickaxeEffect must use the same mapping to hide what was shown
    // here.
    const int i = type == FreeItemType::PowerPickaxe ? 0 : 1;
    SetActive(_pickaxeEffects[i], true);
    SetActive(_pickaxeAuraEffects[i], true);
    StartCoroutine(PickaxeEffectTimer(type));
    // Only a swing in progress is sped up here, since the animator's speed applies to whatever
    // clip is playing, walking and idling included.
    if (type == FreeItemType::SpeedPickaxe && _isAttack && _myAnim) _myAnim->speed = 1.6f;
}

engine::Routine Player::PickaxeEffectTimer(FreeItemType type) {
    co_await Util::WaitGet(kPickaxeEffectSeconds);
    OffPickaxeEffect(type);
}

void Player::OffPickaxeEffect(FreeItemType type) {
    if (type == FreeItemType::TNT) return;
    const int i = type == FreeItemType::PowerPickaxe ? 0 : 1;
    SetActive(_pickaxeEffects[i], false);
    SetActive(_pickaxeAuraEffects[i], false);
    if (type == FreeItemType::SpeedPickaxe && _myAnim) _myAnim->speed = 1.0f;
}

// --- Upgrade arrow ---

void Player::ShowUpgradeArrow() {
    // Repeated calls while the arrow is up do nothing, so its pulse is not restarted.
    // CloseUpgradeArrow clears the flag and allows the next showing.
    if (_isUpgradeValid) return;
    if (SavedValue::Flag("FirstUp") == 0) {
        // The flag is saved before the camera is asked for, so the first-upgrade shot is requested
        // at most once per save, even if no GameManager is there to play it.
        engine::PlayerPrefs::SetInt("FirstUp", 1);
        if (GameManager::instance) GameManager::instance->OnOffFirstUpgradeCam();
    }
    _isUpgradeValid = true;
    if (engine::Transform* arrow = _upgradeArrow.get()) {
        arrow->gameObject().SetActive(true);
        LookAtZone(arrow, UpgradeZoneTransform());
        // The scale is put back to 1 because closing can leave it anywhere in the pulse. The tween
        // then swings between 1.0 and 1.1, 0.3 s each way, and an earlier one is killed first so
        // that two never write the same scale.
        arrow->SetLocalScale(engine::Vec3(1.0f));
        if (_arrowTw2) _arrowTw2->Kill();
        _arrowTw2 = engine::DoScale(*arrow, 1.1f, 0.3f)
                        ->SetEase(engine::Ease::OutSine)
                        ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    UIManager* hud = UIManager::instance;
    if (hud && (hud->guideIndex == 3 || hud->guideIndex == 4)) hud->showGuide5();
}

void Player::CloseUpgradeArrow() {
    _isUpgradeValid = false;
    // The pulse loops without end and would never finish by itself, so it is killed here.
    if (_arrowTw2) {
        _arrowTw2->Kill();
        _arrowTw2.reset();
    }
    if (engine::Transform* arrow = _upgradeArrow.get()) arrow->gameObject().SetActive(false);
}

// --- Foot effect and the stage-clear walk ---

void Player::FootEffectReset() {
    engine::Transform* foot = _footEffectTr.get();
    if (!foot) return;
    // The effect is moved while inactive, so it does not show itself travelling from its old place
    // to the avatar, which the stage-clear walk has carried far away.
    foot->gameObject().SetActive(false);
    foot->SetPosition(transform().position());
    foot->gameObject().SetActive(true);
}

void Player::ResetPlayerData() {
    const DataManager* dm = DataManager::instance;
    // The values repeat every five stages: stage number 7 gives s = 2, so damage 30 and 15 bag
    // places. Without a DataManager s is 0, giving 10 and 9.
    const int s = dm ? dm->StageNum() % 5 : 0;
    _damage = 10 * s + 10;
    _bagMaxCount = 3 * s + 9;
    _speed = _isSkate ? Define::SkateNormalSpeed : 3.0f;
}

void Player::StartClearMove() {
    ResetPlayerData();
    // The flag is cleared although the avatar is about to travel, because the tweens carry it and
    // not the steering. For the same reason the walking clip has to be started by hand below.
    _isMove = false;
    if (_myAgent) _myAgent->SetEnabled(false);
    transform().SetRotation(engine::Identity());
    if (_myAnim) _myAnim->Play(_isSkate ? "Skate" : "Walk");
}

void Player::EndClearMove() {
    if (_myAgent) _myAgent->SetEnabled(true);
    if (_myAnim) _myAnim->CrossFade("Idle", 0.3f);
}

// Measures from the highest active child of the bag, or from the feet when there is none. With the
// feet at 0 and the top piece at 3.0 the label goes to 3.6; with the top at 1.0 it stays at its
// minimum of 2.1.
void Player::KeepMarkersOverStack() {
    const engine::Vec3 feet = transform().position();
    float top = feet.y;
    if (BagTransform) {
        for (engine::Transform* piece : BagTransform->children()) {
            if (piece->gameObject().activeSelf()) top = std::max(top, piece->position().y);
        }
    }
    if (_maxText) {
        engine::Vec3 at = _maxText->position();
        at.y = std::max(feet.y + kMaxLabelHeight, top + kOverStack);
        _maxText->SetPosition(at);
    }
    if (engine::Transform* arrow = _sellArrow.get()) {
        // The arrow is placed in local coordinates, so the feet's height is taken off again. With
        // nothing above the feet the lift is 0 and the arrow returns to its parent's origin.
        const float lift = top > feet.y ? top + kOverStack - feet.y : 0.0f;
        arrow->SetLocalPosition(engine::Vec3(0.0f, lift, 0.0f));
    }
}
