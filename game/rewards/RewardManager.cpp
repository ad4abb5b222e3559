/*
 * Ties the boosts' videos, countdowns, effects and saved levels together, and spawns the pick-ups
 * that offer them. A watched video reaches Grant, which either adds seconds to a running boost or
 * calls StartBoost; from there one Countdown coroutine per boost owns the end of it. Grant and
 * Countdown share the boost's counter and playing flag, and that is how an extension reaches a
 * countdown already under way. Pick-ups are children of this object, so a stage clear can find
 * them all.
 */
#include "game/rewards/RewardManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/economy/DataManager.h"
#include "game/economy/MoneyController.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardObject.h"
#include "game/services/AD.h"
#include "game/services/MD.h"
#include "game/ui/UIManager.h"
#include "game/util/Util.h"

using engine::Vec3;

namespace {

// Sell and PickaxeSize have their own names and everything else counts as the bag; OnReward has
// already turned away types that are not timed.
const char* BuffName(RVType type) {
    switch (type) {
        case RVType::Sell:
            return "sell";
        case RVType::PickaxeSize:
            return "size";
        default:
            return "bag";
    }
}

const char* LevelKey(RVType type) {
    switch (type) {
        case RVType::Sell:
            return "RV_SellLevel";
        case RVType::PickaxeSize:
            return "RV_PickaxeLevel";
        default:
            return "RV_BagLevel";
    }
}

}  // namespace

// Level 0 gives 30 s, level 2 gives 60 s and level 4 gives 90 s.
int RewardManager::BoostSeconds(int level) {
    return std::clamp(level, 0, kMaxLevel) * 15 + 30;
}

void RewardManager::Awake() {
    instance = this;
    _spawnTargetCount = engine::Random::Range(10, 13);
    _spawnCheckCount = 0;
}

void RewardManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a manager that has already taken
    // over stays published.
    if (instance == this) instance = nullptr;
}

bool RewardManager::IsTimedBoost(RVType type) {
    return type == RVType::Sell || type == RVType::PickaxeSize || type == RVType::BagSize;
}

// Returns the member itself, not a copy, so Grant can add time while Countdown is waiting on the
// same number.
int* RewardManager::Counter(RVType type) {
    switch (type) {
        case RVType::Sell:
            return &_sellTimeCount;
        case RVType::PickaxeSize:
            return &_pickaxeTimeCount;
        case RVType::BagSize:
            return &_bagTimeCount;
        default:
            return nullptr;
    }
}

// Null without a DataManager. A boost then still runs at level 0, for 30 s, and no level is saved.
int* RewardManager::Level(RVType type) const {
    DataManager* dm = DataManager::instance;
    if (!dm) return nullptr;
    switch (type) {
        case RVType::Sell:
            return &dm->RewardDatas.RV_SellLevel;
        case RVType::PickaxeSize:
            return &dm->RewardDatas.RV_PickaxeLevel;
        case RVType::BagSize:
            return &dm->RewardDatas.RV_BagLevel;
        default:
            return nullptr;
    }
}

int RewardManager::CurrentLevel(RVType type) const {
    const int* level = Level(type);
    return level ? std::clamp(*level, 0, kMaxLevel) : 0;
}

bool RewardManager::IsRewardPlaying(RVType type) const {
    const int k = static_cast<int>(type);
    // The type is tested before the array is read, so a value outside the enum never becomes an
    // index.
    return IsTimedBoost(type) && _isRewardPlaying[static_cast<std::size_t>(k)];
}

// Returns the raw counter: 30 before the first boost and -1 after one has run out. Use
// IsRewardPlaying to tell whether a boost is on.
int RewardManager::TimeCount(RVType type) const {
    int* counter = const_cast<RewardManager*>(this)->Counter(type);
    return counter ? *counter : 0;
}

void RewardManager::OnReward(RVType type) {
    if (!IsTimedBoost(type)) return;
    // The SDK may answer after this scene is gone.
    engine::Ref<RewardManager> self(this);
    AD::OpenVideo(BoostPlacement(type), [self, type] {
        if (self) self->Grant(type);
    });
}

void RewardManager::Grant(RVType type) {
    // The level was already raised when the boost started, so a first boost of 30 s is extended by
    // the 45 s of level 1.
    if (IsRewardPlaying(type)) {
        *Counter(type) += BoostSeconds(CurrentLevel(type));
    } else {
        StartBoost(type);
    }
    if (UIManager::instance) UIManager::instance->CloseRVPopup(false);
    DestroyRewardObject();
}

void RewardManager::StartBoost(RVType type) {
    // Set before the countdown starts, so that a further grant extends this boost instead of
    // starting a second countdown on the same counter.
    _isRewardPlaying[static_cast<std::size_t>(type)] = true;
    SetEffect(type, true);
    // The countdown reads the level before this grant raises it.
    StartCoroutine(Countdown(this, type));
    if (int* level = Level(type)) {
        // Clamping first also repairs a stored level out of range: -2 is saved as 1, and 9 as 4.
        const int before = std::clamp(*level, 0, kMaxLevel);
        *level = before >= kMaxLevel - 1 ? kMaxLevel : before + 1;
        engine::PlayerPrefs::SetInt(LevelKey(type), *level);
        engine::PlayerPrefs::Save();
    }
    MD::AddMd("self_buff", "buff", BuffName(type));
}

// Both the start and the end of a boost come through here, so each effect is switched off in the
// same place that switched it on.
void RewardManager::SetEffect(RVType type, bool on) {
    PlayerController* controller = PlayerController::instance;
    switch (type) {
        case RVType::Sell:
            if (MoneyController::instance) MoneyController::instance->IsDoubleMoney = on;
            break;
        case RVType::PickaxeSize:
            if (controller) controller->OnOffPickaxeSizeUP(on);
            break;
        case RVType::BagSize:
            if (controller) controller->OnOffInfBagSize(on);
            break;
        default:
            break;
    }
}

engine::Routine RewardManager::Countdown(RewardManager* self, RVType type) {
    int* counter = self->Counter(type);
    *counter = BoostSeconds(self->CurrentLevel(type));
    // The counter is read again after every wait, so added seconds count at once. Even in the last
    // second, with the counter at -1, adding 45 gives 44 and the loop goes on.
    while (*counter >= 0) {
        if (UIManager::instance) UIManager::instance->SetTimerText(type, *counter);
        *counter -= 1;
        co_await Util::WaitGet(1.0f);
    }
    if (UIManager::instance) UIManager::instance->OffTimerText(type);
    self->_isRewardPlaying[static_cast<std::size_t>(type)] = false;
    self->SetEffect(type, false);
}

void RewardManager::ShowRewardPopup(RVType type, RewardObject* obj) {
    // Replaces the earlier pick-up without destroying it; only the one whose popup was opened last
    // goes when a reward is granted.
    _currentObject = obj;
    if (UIManager::instance) UIManager::instance->ShowRVPopup(type);
}

void RewardManager::DestroyRewardObject() {
    if (RewardObject* obj = _currentObject.get()) world().Destroy(&obj->gameObject());
    _currentObject.reset();
}

void RewardManager::SpawnRewardObject(Vec3 spawnPos, Vec3 targetPos) {
    _spawnCheckCount += 1;
    if (_spawnCheckCount != _spawnTargetCount) return;
    if (AudioManager::instance) AudioManager::instance->PlaySpawnRVSound();
    // Counter and target are renewed before the prefab is looked up, so a missing prefab uses up
    // its turn and the next pick-up comes as usual.
    _spawnCheckCount = 0;
    _spawnTargetCount = engine::Random::Range(8, 11);

    const ResourceManager* res = ResourceManager::instance;
    const std::size_t index = static_cast<std::size_t>(_rewardObjectCount);
    // `index` was taken before this step, so starting from 1 the prefabs come in the order 1, 2,
    // 0.
    _rewardObjectCount = _rewardObjectCount + 1 > 2 ? 0 : _rewardObjectCount + 1;
    if (!res || index >= res->RewardObjects.size() || res->RewardObjects[index].empty()) return;
    engine::GameObject* go =
        world().Instantiate(res->RewardObjects[index], spawnPos, engine::Identity(), &transform());
    if (!go) return;
    engine::Transform& t = go->transform();
    const Vec3 p = t.position();
    // Lands beyond the avatar: with the vein at x = 0 and the avatar at x = 2, the pick-up comes
    // down at x = 3.6.
    engine::DoJump(t, p + (targetPos - p) * kJumpReach, kJumpHeight, 1, kArriveSeconds);
    engine::Ref<RewardObject> pickup(go->GetComponent<RewardObject>());
    engine::DoScale(t, Vec3(1.0f), kArriveSeconds)
        ->SetEase(engine::Ease::OutBack)
        ->OnComplete([pickup] {
            // The pick-up can be destroyed during its one-second flight, by a stage clear for
            // example, so the reference is tested before it is activated.
            if (pickup) pickup->OnActiveObject();
        });
}

void RewardManager::ResetReward() {
    _spawnTargetCount = engine::Random::Range(9, 13);
    _spawnCheckCount = 0;
    // Collected first and destroyed afterwards, so the child list is not walked while its objects
    // are being removed.
    std::vector<engine::GameObject*> pickups;
    for (engine::Transform* child : transform().children())
        pickups.push_back(&child->gameObject());
    for (engine::GameObject* go : pickups)
        world().Destroy(go);
}

void RewardManager::SetSkateOwned() {
    if (PlayerController::instance) PlayerController::instance->SkateOnOff(true);
    if (UIManager::instance) UIManager::instance->ShowSkateOwnedUI();
}

void RewardManager::CloseAddSpeed() {
    PlayerController* controller = PlayerController::instance;
    Player* player = controller ? controller->_player.get() : nullptr;
    // Acts only when the player is not already on the skate.
    if (player && !player->isSkate()) controller->SkateOnOff(true);
}
