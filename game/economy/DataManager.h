// The player's progress: gold, diamonds, the stage number, the three upgrades (0 = Power,
// 1 = Bag, 2 = Moving) with their per-stage and displayed levels, the boost levels, the
// worn and owned items and the fossil bone progress. Loaded from the preference store in
// Awake; every change is written back at once; the store is flushed after spending,
// level-ups, item purchases, bone progress, stage ends and the delayed gold save (one
// second after gold was first earned, at most one pending).
//
// One per scene, published in `instance` from Awake to OnDestroy. Main thread only.
// Amounts of gold are doubles; levels, counts and indices are 32-bit integers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class DataManager : public engine::Component {
public:
    struct PlayerData {
        int PowerSkill = 0;   // relative to the stage's cost table; negative after a rebase
        int BagSkill = 0;     // same rules
        int MovingSkill = 0;  // walkway segments of this stage, 0..5
        int CurrentPickaxe = 0;
        int CurrentHat = 0;
        std::vector<int> Item_Pickaxe;  // 1 owned, 0 not; sized by the stored list
        std::vector<int> Item_Hat;
    };
    struct ShowSkillData {
        int Show_PowerLevel = 0;  // levels shown to the player; never rebased
        int Show_BagSkill = 0;
    };
    struct StageLevelData {
        int Stage_PowerLevel = 0;  // PowerSkill when the stage began (0 or negative)
        int Stage_BagLevel = 0;
        double Stage_PowerCost = 40.0;  // next-level prices when the previous stage ended
        double Stage_BagCost = 40.0;
    };
    struct RewardLevelData {
        int RV_PickaxeLevel = 0;  // 0..4 each
        int RV_BagLevel = 0;
        int RV_SellLevel = 0;
    };

    // The parts of the game this one informs (the HUD, the tutorial, the upgrade arrow, the
    // walkway, analytics) are reached through their `instance`; one that is absent is
    // skipped. The stage's vein count is GameManager::instance's (none there: no veins).

    static inline DataManager* instance = nullptr;

    // The stage number is held here: far beyond any real play, and low enough that the
    // level replays and damage sums of every stage stay inside 32-bit integers.
    static constexpr int kLastStageNum = 1'000'000;

    std::array<double, 6> MinePrices{};  // gold per sold ore piece by level; 0 before InitDatas
    double Gold = 0.0;
    int Dia = 0;
    // Gold added and spent since the game started (this run only, not saved).
    double GoldEarned = 0.0;
    double GoldSpent = 0.0;
    PlayerData PlayerDatas;
    ShowSkillData ShowSkillDatas;
    StageLevelData StageLevelDatas;
    RewardLevelData RewardDatas;

    int StageNum() const { return _stageNum; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Builds the stage's cost and ore price tables from the stage's vein count and the
    // saved root cost, then refreshes the HUD.
    void InitDatas();
    // Price of the next level of that upgrade; 0 for any other type.
    double GetSkillCost(int skillType) const;
    bool IsEnoughGold(int skillType) const;
    // At least one of the three upgrades is affordable (caps are not tested).
    bool UpgradeValidCheck() const;
    // One more level, paid unless isRV; the caller has tested affordability and caps.
    void SkillLevelUp(int skillType, bool isRV = false);
    // Adds gold; with isSave the delayed save is started unless one is pending.
    void AddGold(double value, bool isSave = true);
    // Spends gold (never refused) and saves at once.
    void UseGold(double value);
    // End of stage: rebase, next stage number, store and flush.
    void ClearSaveData();
    // The rebase: the upgrade further along restarts at level 0 of a table based on its last
    // price; the other starts below 0 by the difference.
    void ResetData();
    void AddDia();
    // Diamonds earned now but shown one by one as their icons reach the counter (a
    // completed bone case): the store holds them at once (written here, made durable by
    // the caller's next flush), while `Dia` rises only as each lands (LandDiaInFlight).
    void CreditDiaInFlight(int count);
    // One diamond credited ahead has reached the counter; with none credited ahead it is
    // a new one, as AddDia.
    void LandDiaInFlight();
    int diaInFlight() const { return _diaInFlight; }
    // Stores "Dia": the diamonds held and those still flying to the counter.
    void StoreDia();
    void ChangePickaxe(int index);
    void ChangeHat(int index);
    // Ownership of an item, paid in diamonds unless isRV (the caller tested the balance).
    void SavePickaxeData(int index, bool isRV);
    void SaveHatData(int index, bool isRV);
    std::vector<int> GetBoneData() const { return _boneDatas; }
    // Stores the bone progress and, unless `flush` is false, flushes the store (false: the
    // caller's own flush, in the same frame, makes it durable with what it saves); an empty
    // list stores nothing.
    void SetBoneData(const std::vector<int>& bones, bool flush = true);

private:
    // The worn item stored under `key`: an owned one, else item 0 with an error line.
    static int Worn(std::string_view key, const std::vector<int>& owned);
    engine::Routine SaveDelay();
    void StoreGold();
    void StoreAmount(std::string_view key, double value);
    // UpgradeCosts[level], with level kept inside the table.
    double UpgradeCost(long long level) const;
    void SaveItemData(std::vector<int>& items, int index, bool isRV,
                      const std::array<int, 6>& prices, std::string_view key);

    std::array<double, 20> UpgradeCosts{};  // price of upgrade level 0..19; 0 before InitDatas
    int _stageNum = 0;
    double _rootUpgradeCost = 33.0;
    float _mineSetCountOffSet = 0.0f;
    std::vector<int> _boneDatas;
    int _diaInFlight = 0;  // stored under "Dia" already, not yet in `Dia`
    engine::RoutineHandle _saveDelayCo;
};
