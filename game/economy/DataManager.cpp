#include "game/economy/DataManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/collectibles/BoneManager.h"
#include "game/economy/Amount.h"
#include "game/economy/Define.h"
#include "game/economy/PrefText.h"
#include "game/economy/SavedValue.h"
#include "game/flow/GameManager.h"
#include "game/player/MovingWalk.h"
#include "game/player/PlayerController.h"
#include "game/rewards/RewardManager.h"
#include "game/services/MD.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

namespace {

UIManager* Hud() {
    return UIManager::instance;
}

// One more, held at the largest integer (counts the game only ever raises by one).
int SaturatedNext(int value) {
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}

// The diamonds held plus those still flying to the counter, held at the largest integer.
int StoredDia(int held, int inFlight) {
    const long long sum = static_cast<long long>(held) + inFlight;
    return sum < std::numeric_limits<int>::max() ? static_cast<int>(sum)
                                                 : std::numeric_limits<int>::max();
}

double Magnitude(long long level) {
    return static_cast<double>(std::llabs(level));
}

}  // namespace

void DataManager::Awake() {
    instance = this;
    using SavedValue::Int;
    using SavedValue::Number;
    constexpr int kIntMax = std::numeric_limits<int>::max();

    // Every value is checked against what the game writes (a value outside comes only from
    // a damaged or edited store, and would overflow the level replays or hang them).
    Gold = Number("Gold", "0", 0.0, Amount::kMax);
    Dia = Int("Dia", 0, 0, kIntMax);
    _stageNum = Int("StageNumber", 0, 0, kLastStageNum);
    // A stage starts with one upgrade at level 0 and the other below it by at most the
    // levels bought in all stages before: 19 per stage (the cap).
    const long long lowest = -static_cast<long long>(Define::PowerMaxLevel) * _stageNum;
    StageLevelDatas.Stage_PowerLevel = Int("Stage_Power", 0, lowest, 0);
    StageLevelDatas.Stage_BagLevel = Int("Stage_Bag", 0, lowest, 0);
    PlayerDatas.PowerSkill =
        Int("PowerSkill", 0, StageLevelDatas.Stage_PowerLevel, Define::PowerMaxLevel);
    PlayerDatas.BagSkill = Int("BagSkill", 0, StageLevelDatas.Stage_BagLevel, Define::BagMaxLevel);
    PlayerDatas.MovingSkill = Int("MovingSkill", 0, 0, Define::MovingMaxLevel);

    const auto owned = [](const std::vector<int>& flags) { return SavedValue::IsOwnedList(flags); };
    const char* ownedRule = "flags of 0 or 1, the first 1";
    PlayerDatas.Item_Pickaxe = SavedValue::List("PickaxeItem", "1,0,0,0,0,0", owned, ownedRule);
    PlayerDatas.Item_Hat = SavedValue::List("HatItem", "1,0,0,0,0,0", owned, ownedRule);
    PlayerDatas.CurrentPickaxe = Worn("PickaxeIndex", PlayerDatas.Item_Pickaxe);
    PlayerDatas.CurrentHat = Worn("HatIndex", PlayerDatas.Item_Hat);

    ShowSkillDatas.Show_PowerLevel = Int("Show_Power", 0, 0, kIntMax);
    ShowSkillDatas.Show_BagSkill = Int("Show_Bag", 0, 0, kIntMax);
    StageLevelDatas.Stage_PowerCost = Number("Stage_PowerCost", "40", 0.0, Amount::kMax);
    StageLevelDatas.Stage_BagCost = Number("Stage_BagCost", "40", 0.0, Amount::kMax);
    RewardDatas.RV_PickaxeLevel = Int("RV_PickaxeLevel", 0, 0, RewardManager::kMaxLevel);
    RewardDatas.RV_BagLevel = Int("RV_BagLevel", 0, 0, RewardManager::kMaxLevel);
    RewardDatas.RV_SellLevel = Int("RV_SellLevel", 0, 0, RewardManager::kMaxLevel);
    _rootUpgradeCost = Number("RootUpgradeCost", "33", 0.0, Amount::kMax);
    // Placed-flags and the case index, which stops where the bones end.
    constexpr int lastCase = BoneManager::kNoBoneStage;
    _boneDatas = SavedValue::List(
        "BoneData", "0,0,0,0",
        [](const std::vector<int>& data) { return SavedValue::IsBoneData(data, lastCase); },
        "flags of 0 or 1 and a case from 0 to " + std::to_string(lastCase));
}

int DataManager::Worn(std::string_view key, const std::vector<int>& owned) {
    // Only an owned item can be worn; the first is always owned.
    const int last = static_cast<int>(owned.size()) - 1;
    const int index = SavedValue::Int(key, 0, 0, last);
    if (owned[static_cast<std::size_t>(index)] == 1) return index;
    SavedValue::ReportDamaged(key, std::to_string(index), "an owned item", "0");
    return 0;
}

void DataManager::OnDisable() {
    // The pending delayed save stops with this object; keep the gold it would have saved.
    if (_saveDelayCo.IsRunning()) {
        StoreGold();
        PlayerPrefs::Save();
    }
}

void DataManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DataManager::InitDatas() {
    int veins = 0;
    if (GameManager::instance) {
        veins = GameManager::instance->TotalMineSetCount;
    } else {
        engine::Log::Error("DataManager.InitDatas: no vein count; every price is 0");
    }
    _mineSetCountOffSet = static_cast<float>(veins) / Define::MineSetCountOffSetSeed;
    const double a = _mineSetCountOffSet;
    const double r = _rootUpgradeCost;

    // Each product is held at the largest amount: late in a long game the table runs past
    // it, and a price held there can no longer be paid.
    using Amount::Held;
    UpgradeCosts[0] = Held(r * a);
    UpgradeCosts[1] = Held(r * a * static_cast<double>(Define::UpgradeMagValues[0]) * a);
    for (std::size_t k = 2; k < UpgradeCosts.size(); ++k) {
        UpgradeCosts[k] =
            Held(UpgradeCosts[k - 1] * static_cast<double>(Define::UpgradeMagValues[k - 1]));
    }
    UpgradeCosts[0] = Held(UpgradeCosts[0] * a);

    const double mag1 = Define::PriceMagValue1;
    const double mag2 = Define::PriceMagValue2;
    MinePrices[0] = Held(r * a * static_cast<double>(0.1f));
    MinePrices[1] = Held(MinePrices[0] * mag1);
    MinePrices[2] = Held(MinePrices[1] * mag2);
    MinePrices[3] = Held(MinePrices[2] * mag1);
    MinePrices[4] = Held(MinePrices[3] * mag2);
    MinePrices[5] = Held(MinePrices[4] * mag1);

    if (UIManager* hud = Hud()) {
        hud->RefreshMoney();
        hud->RefreshUpgradeUI();
    }
}

double DataManager::UpgradeCost(long long level) const {
    // Levels outside the table only come from a store edited outside the game; read the
    // nearest entry rather than past the table.
    const long long last = static_cast<long long>(UpgradeCosts.size()) - 1;
    return UpgradeCosts[static_cast<std::size_t>(std::clamp(level, 0LL, last))];
}

double DataManager::GetSkillCost(int skillType) const {
    // Each step is its own statement so that no compiler fuses a multiply and an add: the
    // prices must be those of the formula evaluated in the order written.
    switch (skillType) {
        case 2: {
            const int level = PlayerDatas.MovingSkill;
            if (level >= Define::MovingMaxLevel) return UpgradeCosts[19];
            return UpgradeCost(2LL * level);
        }
        case 1: {
            const int b = PlayerDatas.BagSkill;
            if (b >= 0) return UpgradeCost(b);
            const int start = StageLevelDatas.Stage_BagLevel;
            const double oldCost = StageLevelDatas.Stage_BagCost;
            const double step = (UpgradeCosts[0] - oldCost) / Magnitude(start);
            const double moved = step * Magnitude(static_cast<long long>(b) - start);
            return Amount::Held(moved + oldCost);
        }
        case 0: {
            const int q = PlayerDatas.PowerSkill;
            if (q >= 0) return UpgradeCost(q);
            const int start = StageLevelDatas.Stage_PowerLevel;
            const double oldCost = Amount::Held(StageLevelDatas.Stage_PowerCost *
                                                static_cast<double>(_mineSetCountOffSet));
            const double step = (UpgradeCosts[0] - oldCost) / Magnitude(start);
            const double moved = step * Magnitude(static_cast<long long>(q) - start);
            return Amount::Held(moved + oldCost);
        }
        default:
            return 0.0;
    }
}

bool DataManager::IsEnoughGold(int skillType) const {
    if (skillType < 0 || skillType > 2) return false;
    return Amount::CanPay(Gold, GetSkillCost(skillType));
}

bool DataManager::UpgradeValidCheck() const {
    return IsEnoughGold(0) || IsEnoughGold(1) || IsEnoughGold(2);
}

void DataManager::SkillLevelUp(int skillType, bool isRV) {
    const double cost = GetSkillCost(skillType);
    const auto report = [](const std::string& key, int level) {
        MD::AddMd("self_upgrad", key, std::to_string(level));
    };
    switch (skillType) {
        case 2:
            if (MovingWalk::instance) MovingWalk::instance->OpenMovingWalk();
            PlayerDatas.MovingSkill += 1;
            PlayerPrefs::SetInt("MovingSkill", PlayerDatas.MovingSkill);
            report("moving", PlayerDatas.MovingSkill);
            break;
        case 1:
            PlayerDatas.BagSkill += 1;
            ShowSkillDatas.Show_BagSkill = SaturatedNext(ShowSkillDatas.Show_BagSkill);
            PlayerPrefs::SetInt("BagSkill", PlayerDatas.BagSkill);
            PlayerPrefs::SetInt("Show_Bag", ShowSkillDatas.Show_BagSkill);
            report("weight", PlayerDatas.BagSkill);
            break;
        case 0:
            PlayerDatas.PowerSkill += 1;
            ShowSkillDatas.Show_PowerLevel = SaturatedNext(ShowSkillDatas.Show_PowerLevel);
            PlayerPrefs::SetInt("PowerSkill", PlayerDatas.PowerSkill);
            PlayerPrefs::SetInt("Show_Power", ShowSkillDatas.Show_PowerLevel);
            report("power", PlayerDatas.PowerSkill);
            break;
        default:
            break;
    }
    if (!isRV) UseGold(cost);
    PlayerPrefs::Save();
}

void DataManager::AddGold(double value, bool isSave) {
    Gold = Amount::Held(Gold + value);
    GoldEarned = Amount::Held(GoldEarned + value);
    if (UIManager* hud = Hud()) hud->RefreshMoney();
    if (isSave && !_saveDelayCo.IsRunning()) _saveDelayCo = StartCoroutine(SaveDelay());
}

engine::Routine DataManager::SaveDelay() {
    co_await engine::WaitForSeconds(1.0f);
    if (UpgradeValidCheck()) {
        if (PlayerController::instance) PlayerController::instance->OnUpgradeArrow();
    } else if (Hud() && Hud()->guideIndex == 3) {
        Hud()->showGuide4();
    }
    StoreGold();
    PlayerPrefs::Save();
    _saveDelayCo = {};
}

void DataManager::StoreGold() {
    StoreAmount("Gold", Gold);
}

void DataManager::StoreAmount(std::string_view key, double value) {
    // Every amount is held finite where it is computed; this is the last guard, so that no
    // text but a finite number is ever stored.
    char text[PrefText::kNumberTextSize];
    PlayerPrefs::SetString(key, PrefText::FromDouble(Amount::Held(value), text));
}

void DataManager::UseGold(double value) {
    Gold = Amount::Held(Gold - value);
    GoldSpent = Amount::Held(GoldSpent + value);
    if (UIManager* hud = Hud()) hud->RefreshMoney();
    if (!UpgradeValidCheck() && PlayerController::instance)
        PlayerController::instance->OffUpgradeArrow();
    StoreGold();
    PlayerPrefs::Save();
}

void DataManager::ClearSaveData() {
    ResetData();
    // Held at the last stage number the game keeps (never reached in play), and so is the
    // lag of the upgrade behind: at most the cap for every stage played, as loading checks.
    if (_stageNum < kLastStageNum) _stageNum += 1;
    const int lowest = -Define::PowerMaxLevel * _stageNum;
    for (int* level : {&PlayerDatas.PowerSkill, &PlayerDatas.BagSkill,
                       &StageLevelDatas.Stage_PowerLevel, &StageLevelDatas.Stage_BagLevel})
        *level = std::max(*level, lowest);
    engine::Log::Error("ClearSaveData:" + std::to_string(_stageNum));

    PlayerPrefs::SetInt("PowerSkill", PlayerDatas.PowerSkill);
    PlayerPrefs::SetInt("BagSkill", PlayerDatas.BagSkill);
    PlayerPrefs::SetInt("MovingSkill", PlayerDatas.MovingSkill);
    PlayerPrefs::SetInt("Stage_Power", PlayerDatas.PowerSkill);
    PlayerPrefs::SetInt("Stage_Bag", PlayerDatas.BagSkill);
    StoreAmount("Stage_PowerCost", StageLevelDatas.Stage_PowerCost);
    StoreAmount("Stage_BagCost", StageLevelDatas.Stage_BagCost);
    PlayerPrefs::SetInt("StageNumber", _stageNum);
    StoreAmount("RootUpgradeCost", _rootUpgradeCost);
    PlayerPrefs::SetString("MineActive", "");
    PlayerPrefs::Save();
}

void DataManager::ResetData() {
    StageLevelDatas.Stage_PowerCost = GetSkillCost(0);
    StageLevelDatas.Stage_BagCost = GetSkillCost(1);

    int q = PlayerDatas.PowerSkill;
    int b = PlayerDatas.BagSkill;
    if (q < b) {
        _rootUpgradeCost = UpgradeCost(b);
        q = q - b;
        b = 0;
    } else {
        _rootUpgradeCost = UpgradeCost(q);
        b = b - q;
        q = 0;
    }
    PlayerDatas.PowerSkill = q;
    PlayerDatas.BagSkill = b;
    StageLevelDatas.Stage_PowerLevel = q;
    StageLevelDatas.Stage_BagLevel = b;
    PlayerDatas.MovingSkill = 0;
}

void DataManager::StoreDia() {
    PlayerPrefs::SetInt("Dia", StoredDia(Dia, _diaInFlight));
}

void DataManager::AddDia() {
    Dia = SaturatedNext(Dia);
    StoreDia();
}

void DataManager::CreditDiaInFlight(int count) {
    if (count <= 0) return;
    _diaInFlight += count;
    StoreDia();
}

void DataManager::LandDiaInFlight() {
    if (_diaInFlight <= 0) {
        AddDia();
        return;
    }
    _diaInFlight -= 1;
    Dia = SaturatedNext(Dia);
}

void DataManager::ChangePickaxe(int index) {
    PlayerDatas.CurrentPickaxe = index;
    PlayerPrefs::SetInt("PickaxeIndex", index);
}

void DataManager::ChangeHat(int index) {
    PlayerDatas.CurrentHat = index;
    PlayerPrefs::SetInt("HatIndex", index);
}

void DataManager::SavePickaxeData(int index, bool isRV) {
    SaveItemData(PlayerDatas.Item_Pickaxe, index, isRV, Define::PickaxePrice, "PickaxeItem");
}

void DataManager::SaveHatData(int index, bool isRV) {
    SaveItemData(PlayerDatas.Item_Hat, index, isRV, Define::HatPrice, "HatItem");
}

void DataManager::SaveItemData(std::vector<int>& items, int index, bool isRV,
                               const std::array<int, 6>& prices, std::string_view key) {
    // The owned list is as long as the stored text made it; a shorter list than the shop's
    // comes only from a store edited outside the game.
    if (index < 0 || index >= static_cast<int>(items.size()) ||
        index >= static_cast<int>(prices.size())) {
        engine::Log::Error("DataManager: no item " + std::to_string(index) + " under \"" +
                           std::string(key) + "\"");
        return;
    }
    items[static_cast<std::size_t>(index)] = 1;
    // Item 0 is owned from the start and is always written as owned.
    std::string text = "1";
    for (std::size_t i = 1; i < items.size(); ++i)
        text += "," + std::to_string(items[i]);
    if (!isRV) {
        Dia -= prices[static_cast<std::size_t>(index)];
        if (UIManager* hud = Hud()) hud->RefreshDiaText();
        StoreDia();
    }
    PlayerPrefs::SetString(key, text);
    PlayerPrefs::Save();
}

void DataManager::SetBoneData(const std::vector<int>& bones, bool flush) {
    if (bones.empty()) return;
    PlayerPrefs::SetString("BoneData", PrefText::Join(bones));
    if (flush) PlayerPrefs::Save();
}
