// The rewarded boosts: plays a boost's video, starts, extends and ends the three timed
// boosts (double sell price, double pickaxe size, unlimited bag), throws out a reward
// pick-up every so many veins the avatar mines out, and makes the skate permanent.
//
// A boost granted at level L (0..4, kept in DataManager::RewardDatas) counts down from
// L × 15 + 30 once per second of game time and ends one second after 0 is shown; every
// start raises the level by one (to at most 4) and saves it. A video watched while the boost
// runs adds the length of the current level and keeps the level. Running boosts go on
// across stages and end with the run.
//
// Pick-ups are copies of ResourceManager::RewardObjects[0..2] made under this object, used
// in the order 1, 2, 0, 1, ...; the first comes with the 10th to 12th vein of the run, the
// next 8 to 10 veins later, and after each stage clear with the 9th to 12th vein.
//
// One per scene, published in `instance` from Awake to OnDestroy. Main thread only.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/rewards/RVType.h"

class RewardObject;

class RewardManager : public engine::Component {
public:
    // Pick-ups jump this many times the vein-to-avatar distance from the vein, this high.
    static constexpr float kJumpReach = 1.8f;
    static constexpr float kJumpHeight = 3.0f;
    static constexpr float kArriveSeconds = 1.0f;
    static constexpr int kMaxLevel = 4;

    static inline RewardManager* instance = nullptr;

    // Seconds of countdown a boost granted at `level` gives (levels outside 0..4 count as
    // the nearest one).
    static int BoostSeconds(int level);

    void Awake() override;
    void OnDestroy() override;

    // Plays the video of `type` (Sell, PickaxeSize or BagSize); once it was watched to the
    // end the boost starts or runs longer, the boost popup closes and the pick-up whose
    // popup was opened last is removed. The skate is owned: nothing happens for it, nor for
    // a value outside RVType.
    void OnReward(RVType type);
    void ShowRewardPopup(RVType type, RewardObject* obj);
    void DestroyRewardObject();
    // A regular vein mined out by the avatar, at `spawnPos`, hit from `targetPos`.
    void SpawnRewardObject(engine::Vec3 spawnPos, engine::Vec3 targetPos);
    // Stage clear: every pick-up lying around is removed and the count restarts.
    void ResetReward();
    void SetSkateOwned();
    // The speed-up offer's time is over; the owned skate stays on.
    void CloseAddSpeed();

    // State, for the other parts of the game and for tests.
    bool IsRewardPlaying(RVType type) const;
    // Seconds left on the countdown of a timed boost; 0 for the skate.
    int TimeCount(RVType type) const;
    int spawnTargetCount() const { return _spawnTargetCount; }
    int spawnCheckCount() const { return _spawnCheckCount; }
    int rewardObjectCount() const { return _rewardObjectCount; }
    RewardObject* currentObject() const { return _currentObject.get(); }

private:
    static bool IsTimedBoost(RVType type);
    int* Counter(RVType type);
    int* Level(RVType type) const;
    int CurrentLevel(RVType type) const;
    void Grant(RVType type);
    void StartBoost(RVType type);
    void SetEffect(RVType type, bool on);
    static engine::Routine Countdown(RewardManager* self, RVType type);

    engine::Ref<RewardObject> _currentObject;
    std::array<bool, 4> _isRewardPlaying{};
    int _sellTimeCount = 30;
    int _pickaxeTimeCount = 30;
    int _bagTimeCount = 30;
    int _rewardObjectCount = 1;
    int _spawnTargetCount = 10;
    int _spawnCheckCount = 0;
};
