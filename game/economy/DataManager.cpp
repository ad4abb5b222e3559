#include "game/economy/DataManager.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/Define.h"
#include "game/economy/PrefText.h"
#include "game/flow/GameManager.h"

using engine::PlayerPrefs;

namespace {

// Keys that hold text: a stored text that does not parse (only possible when the store was
// edited outside the game) falls back to the key's default, with an error line.
double LoadDouble(std::string_view key, std::string_view defaultText) {
    const std::string text = PlayerPrefs::GetString(key, defaultText);
    if (auto value = PrefText::ToDouble(text)) return *value;
    engine::Log::Error("DataManager: \"" + std::string(key) + "\" holds \"" + text +
                       "\", not a number; using " + std::string(defaultText));
    return *PrefText::ToDouble(defaultText);
}

std::vector<int> LoadList(std::string_view key, std::string_view defaultText) {
    const std::string text = PlayerPrefs::GetString(key, defaultText);
    if (auto values = PrefText::ToIntList(text)) return *values;
    engine::Log::Error("DataManager: \"" + std::string(key) + "\" holds \"" + text +
                       "\", not a list of integers; using " + std::string(defaultText));
    return *PrefText::ToIntList(defaultText);
}

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

double Magnitude(long long level) {
    return static_cast<double>(std::llabs(level));
}

}  // namespace

void DataManager::Awake() {
    instance = this;

    Gold = LoadDouble("Gold", "0");
    Dia = PlayerPrefs::GetInt("Dia", 0);
    PlayerDatas.PowerSkill = PlayerPrefs::GetInt("PowerSkill", 0);
    PlayerDatas.BagSkill = PlayerPrefs::GetInt("BagSkill", 0);
    PlayerDatas.MovingSkill = PlayerPrefs::GetInt("MovingSkill", 0);
    PlayerDatas.CurrentPickaxe = PlayerPrefs::GetInt("PickaxeIndex", 0);
    PlayerDatas.CurrentHat = PlayerPrefs::GetInt("HatIndex", 0);
    PlayerDatas.Item_Pickaxe = LoadList("PickaxeItem", "1,0,0,0,0,0");
    PlayerDatas.Item_Hat = LoadList("HatItem", "1,0,0,0,0,0");
    ShowSkillDatas.Show_PowerLevel = PlayerPrefs::GetInt("Show_Power", 0);
    ShowSkillDatas.Show_BagSkill = PlayerPrefs::GetInt("Show_Bag", 0);
    StageLevelDatas.Stage_PowerLevel = PlayerPrefs::GetInt("Stage_Power", 0);
    StageLevelDatas.Stage_BagLevel = PlayerPrefs::GetInt("Stage_Bag", 0);
    StageLevelDatas.Stage_PowerCost = LoadDouble("Stage_PowerCost", "40");
    StageLevelDatas.Stage_BagCost = LoadDouble("Stage_BagCost", "40");
    RewardDatas.RV_PickaxeLevel = PlayerPrefs::GetInt("RV_PickaxeLevel", 0);
    RewardDatas.RV_BagLevel = PlayerPrefs::GetInt("RV_BagLevel", 0);
    RewardDatas.RV_SellLevel = PlayerPrefs::GetInt("RV_SellLevel", 0);
    _stageNum = PlayerPrefs::GetInt("StageNumber", 0);
    _rootUpgradeCost = LoadDouble("RootUpgradeCost", "33");
    _boneDatas = LoadList("BoneData", "0,0,0,0");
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
    if (hooks.totalMineSetCount) {
        veins = hooks.totalMineSetCount();
    } else if (GameManager::instance) {
        veins = GameManager::instance->TotalMineSetCount;
    } else {
        engine::Log::Error("DataManager.InitDatas: no vein count; every price is 0");
    }
    _mineSetCountOffSet = static_cast<float>(veins) / Define::MineSetCountOffSetSeed;
    const double a = _mineSetCountOffSet;
    const double r = _rootUpgradeCost;

    UpgradeCosts[0] = r * a;
    UpgradeCosts[1] = r * a * static_cast<double>(Define::UpgradeMagValues[0]) * a;
    for (std::size_t k = 2; k < UpgradeCosts.size(); ++k) {
        UpgradeCosts[k] =
            UpgradeCosts[k - 1] * static_cast<double>(Define::UpgradeMagValues[k - 1]);
    }
    UpgradeCosts[0] = UpgradeCosts[0] * a;

    const double mag1 = Define::PriceMagValue1;
    const double mag2 = Define::PriceMagValue2;
    MinePrices[0] = r * a * static_cast<double>(0.1f);
    MinePrices[1] = MinePrices[0] * mag1;
    MinePrices[2] = MinePrices[1] * mag2;
    MinePrices[3] = MinePrices[2] * mag1;
    MinePrices[4] = MinePrices[3] * mag2;
    MinePrices[5] = MinePrices[4] * mag1;

    Call(hooks.refreshMoney);
    Call(hooks.refreshUpgradeUI);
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
            return moved + oldCost;
        }
        case 0: {
            const int q = PlayerDatas.PowerSkill;
            if (q >= 0) return UpgradeCost(q);
            const int start = StageLevelDatas.Stage_PowerLevel;
            const double oldCost =
                StageLevelDatas.Stage_PowerCost * static_cast<double>(_mineSetCountOffSet);
            const double step = (UpgradeCosts[0] - oldCost) / Magnitude(start);
            const double moved = step * Magnitude(static_cast<long long>(q) - start);
            return moved + oldCost;
        }
        default:
            return 0.0;
    }
}

bool DataManager::IsEnoughGold(int skillType) const {
    if (skillType < 0 || skillType > 2) return false;
    return Gold >= GetSkillCost(skillType);
}

bool DataManager::UpgradeValidCheck() const {
    return Gold >= GetSkillCost(0) || Gold >= GetSkillCost(1) || Gold >= GetSkillCost(2);
}

void DataManager::SkillLevelUp(int skillType, bool isRV) {
    const double cost = GetSkillCost(skillType);
    const auto report = [this](const std::string& key, int level) {
        if (hooks.addMd) hooks.addMd("self_upgrad", key, std::to_string(level));
    };
    switch (skillType) {
        case 2:
            Call(hooks.openMovingWalk);
            PlayerDatas.MovingSkill += 1;
            PlayerPrefs::SetInt("MovingSkill", PlayerDatas.MovingSkill);
            report("moving", PlayerDatas.MovingSkill);
            break;
        case 1:
            PlayerDatas.BagSkill += 1;
            ShowSkillDatas.Show_BagSkill += 1;
            PlayerPrefs::SetInt("BagSkill", PlayerDatas.BagSkill);
            PlayerPrefs::SetInt("Show_Bag", ShowSkillDatas.Show_BagSkill);
            report("weight", PlayerDatas.BagSkill);
            break;
        case 0:
            PlayerDatas.PowerSkill += 1;
            ShowSkillDatas.Show_PowerLevel += 1;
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
    Gold += value;
    GoldEarned += value;
    Call(hooks.refreshMoney);
    if (isSave && !_saveDelayCo.IsRunning()) _saveDelayCo = StartCoroutine(SaveDelay());
}

engine::Routine DataManager::SaveDelay() {
    co_await engine::WaitForSeconds(1.0f);
    if (UpgradeValidCheck()) {
        Call(hooks.onUpgradeArrow);
    } else if (hooks.guideIndex && hooks.guideIndex() == 3) {
        Call(hooks.showGuide4);
    }
    StoreGold();
    PlayerPrefs::Save();
    _saveDelayCo = {};
}

void DataManager::StoreGold() {
    PlayerPrefs::SetString("Gold", PrefText::FromDouble(Gold));
}

void DataManager::UseGold(double value) {
    Gold -= value;
    GoldSpent += value;
    Call(hooks.refreshMoney);
    if (!UpgradeValidCheck()) Call(hooks.offUpgradeArrow);
    StoreGold();
    PlayerPrefs::Save();
}

void DataManager::ClearSaveData() {
    ResetData();
    _stageNum += 1;
    engine::Log::Error("ClearSaveData:" + std::to_string(_stageNum));

    PlayerPrefs::SetInt("PowerSkill", PlayerDatas.PowerSkill);
    PlayerPrefs::SetInt("BagSkill", PlayerDatas.BagSkill);
    PlayerPrefs::SetInt("MovingSkill", PlayerDatas.MovingSkill);
    PlayerPrefs::SetInt("Stage_Power", PlayerDatas.PowerSkill);
    PlayerPrefs::SetInt("Stage_Bag", PlayerDatas.BagSkill);
    PlayerPrefs::SetString("Stage_PowerCost",
                           PrefText::FromDouble(StageLevelDatas.Stage_PowerCost));
    PlayerPrefs::SetString("Stage_BagCost", PrefText::FromDouble(StageLevelDatas.Stage_BagCost));
    PlayerPrefs::SetInt("StageNumber", _stageNum);
    PlayerPrefs::SetString("RootUpgradeCost", PrefText::FromDouble(_rootUpgradeCost));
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

void DataManager::AddDia() {
    Dia += 1;
    PlayerPrefs::SetInt("Dia", Dia);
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
        Call(hooks.refreshDiaText);
        PlayerPrefs::SetInt("Dia", Dia);
    }
    PlayerPrefs::SetString(key, text);
    PlayerPrefs::Save();
}

void DataManager::SetBoneData(const std::vector<int>& bones) {
    if (bones.empty()) return;
    PlayerPrefs::SetString("BoneData", PrefText::Join(bones));
    PlayerPrefs::Save();
}
