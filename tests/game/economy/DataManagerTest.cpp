/*
 * Checks the save data, prices and gold of DataManager, first with a plain scene and then with the
 * whole game scene around it. A test fills PlayerPrefs, builds a scene that loads from it, calls
 * InitDatas to turn the vein count and root cost into price tables, and then buys, earns or ends a
 * stage. PlayerPrefs is the state that outlives a scene, so durability is tested by dropping the
 * world, reopening the store and loading again. Prices read as 0 until InitDatas has run, and
 * ClearSaveData is followed by another InitDatas before the next stage's prices are used.
 */
#include "game/economy/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/Amount.h"
#include "game/economy/Extensions.h"
#include "game/economy/PrefText.h"
#include "game/flow/GameManager.h"
#include "game/player/MovingWalk.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "support/ManagersWorld.h"
#include "tests/game/rewards/RewardsFixture.h"

using engine::PlayerPrefs;

namespace {

// The first stage of a new game with 43 regular veins (size factor 1), and a stage of 20
// veins, computed independently from the widened single-precision factors.
constexpr std::array<double, 20> kCosts43 = {33.0,
                                             40.59000062942505,
                                             74.27970289378169,
                                             97.30640654053532,
                                             428.1481980582175,
                                             856.296396116435,
                                             1061.807539350658,
                                             1762.6004798804422,
                                             2820.1608098323777,
                                             4230.241214748567,
                                             5626.220997157851,
                                             7032.776246447314,
                                             8439.331831085681,
                                             11224.311697520787,
                                             26601.61743860373,
                                             61183.71884032462,
                                             128485.80372974757,
                                             282668.7743321252,
                                             678405.0853544956,
                                             64516322.58204852};
constexpr std::array<double, 6> kPrices43 = {3.300000049173832, 11.550000172108412,
                                             51.97500077448785, 181.91250271070749,
                                             818.6062621981837, 2865.121917693643};
constexpr std::array<double, 20> kCosts20 = {
    7.138994455079641,  8.780963315913471,  16.069163244959714, 21.050602931412328,
    92.62265490575618,  185.24530981151236, 229.70418593291225, 381.30894098142994,
    610.0943146614015,  915.1414719921023,  1217.1381970231073, 1521.422746278884,
    1825.7073680817507, 2428.1908778995885, 5754.812102737632,  13236.067561885728,
    27795.74061767026,  61150.63068427877,  146761.51947404764, 13957020.278041624};
// Ore prices shrink with the size factor 20/43 itself, upgrade costs with its square. So 3.3 *
// 0.4651 = 1.535 here, while the first cost above is 33 * 0.4651 * 0.4651 = 7.139.
constexpr std::array<double, 6> kPrices20 = {1.5348837872577274, 5.372093255402046,
                                             24.174419649309208, 84.61046877258222,
                                             380.74710947662,    1332.6148831681699};

// One test may call Load several times on the same store to play through a restart. The reference
// it returns belongs to the scene just built, so take a new one after another Load or after
// world_.reset().
class DataManagerTest : public testsupport::ManagersTest {
protected:
    // A new scene whose data manager loads from the store as it is now, beside the game
    // manager that holds the stage's vein count.
    DataManager& Load(int veins = 43) {
        // The scene comes first because the vein count is set on its game manager. The count has
        // no effect on prices until the test calls InitDatas, so it can still be changed between
        // the two.
        NewWorld();
        gm_->TotalMineSetCount = veins;
        return *dm_;
    }
    // Leaves PowerSkill at the level asked for. A test that needs the earlier level afterwards
    // must set it again.
    static double CostAtPower(DataManager& dm, int level) {
        dm.PlayerDatas.PowerSkill = level;
        return dm.GetSkillCost(0);
    }
    // Counts whatever was logged at error level, which includes the line ClearSaveData writes on
    // success. Use DamageLines where a stage has been ended.
    static int ErrorLines() { return testsupport::LogCapture::Count(engine::LogLevel::Error); }
    // Lines about damaged stored values, and all of them for a failure message.
    static int DamageLines() {
        int n = 0;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test, and the comparison adds 0 or 1 to the count.
        for (const auto& line : engine::Log::Lines())
            n += line.text.rfind("Saved \"", 0) == 0;
        return n;
    }
    static std::string Errors() {
        std::string all;
        for (const auto& line : engine::Log::Lines())
            if (line.level == engine::LogLevel::Error) all.append(line.text).append("\n");
        return all;
    }
};

// The defaults for the stage costs are 40 but the root cost is 33. With both stage levels at 0,
// the price of level 0 comes from the root cost, so the 40 doesn't show in GetSkillCost.
TEST_F(DataManagerTest, FreshStoreLoadsEveryDefault) {
    DataManager& dm = Load();
    EXPECT_EQ(DataManager::instance, &dm);
    EXPECT_EQ(dm.Gold, 0.0);
    EXPECT_EQ(dm.Dia, 0);
    EXPECT_EQ(dm.StageNum(), 0);
    const auto& p = dm.PlayerDatas;
    EXPECT_EQ(p.PowerSkill, 0);
    EXPECT_EQ(p.BagSkill, 0);
    EXPECT_EQ(p.MovingSkill, 0);
    EXPECT_EQ(p.CurrentPickaxe, 0);
    EXPECT_EQ(p.CurrentHat, 0);
    EXPECT_EQ(p.Item_Pickaxe, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.Item_Hat, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(dm.ShowSkillDatas.Show_PowerLevel, 0);
    EXPECT_EQ(dm.ShowSkillDatas.Show_BagSkill, 0);
    EXPECT_EQ(dm.StageLevelDatas.Stage_PowerLevel, 0);
    EXPECT_EQ(dm.StageLevelDatas.Stage_BagLevel, 0);
    EXPECT_EQ(dm.StageLevelDatas.Stage_PowerCost, 40.0);
    EXPECT_EQ(dm.StageLevelDatas.Stage_BagCost, 40.0);
    EXPECT_EQ(dm.RewardDatas.RV_PickaxeLevel, 0);
    EXPECT_EQ(dm.RewardDatas.RV_BagLevel, 0);
    EXPECT_EQ(dm.RewardDatas.RV_SellLevel, 0);
    EXPECT_EQ(dm.GetBoneData(), (std::vector<int>{0, 0, 0, 0}));
    // Nothing is priced before the stage is known.
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(dm.GetSkillCost(t), 0.0);
    for (double price : dm.MinePrices)
        EXPECT_EQ(price, 0.0);
    // Loading writes nothing.
    EXPECT_TRUE(PlayerPrefs::All().empty());
    // The root cost defaults to 33: level 0 of a 43-vein stage costs it.
    dm.InitDatas();
    EXPECT_EQ(dm.GetSkillCost(0), 33.0);
    EXPECT_EQ(ErrorLines(), 0);
}

// Six texts are stored and five are damaged, hence five error lines. The hat list is shorter than
// the default but well formed, so it is kept at three entries and not padded to six.
TEST_F(DataManagerTest, StoredTextThatDoesNotParseFallsBackToItsDefault) {
    PlayerPrefs::SetString("Gold", "12,5");
    PlayerPrefs::SetString("RootUpgradeCost", "33x");
    PlayerPrefs::SetString("Stage_BagCost", "");
    PlayerPrefs::SetString("PickaxeItem", "1,,0");
    PlayerPrefs::SetString("BoneData", "1,0,a,0");
    PlayerPrefs::SetString("HatItem", "1,1,0");  // well formed: three hats
    DataManager& dm = Load();
    EXPECT_EQ(dm.Gold, 0.0);
    EXPECT_EQ(dm.StageLevelDatas.Stage_BagCost, 40.0);
    EXPECT_EQ(dm.PlayerDatas.Item_Pickaxe, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(dm.PlayerDatas.Item_Hat, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(dm.GetBoneData(), (std::vector<int>{0, 0, 0, 0}));
    // The root cost has no field that the test reads, so its fallback is observed through the
    // price of level 0.
    dm.InitDatas();
    EXPECT_EQ(dm.GetSkillCost(0), 33.0);
    EXPECT_EQ(ErrorLines(), 5);
}

TEST_F(DataManagerTest, AStoredValueNoGameCanWriteReadsAsItsDefaultWithOneLine) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    using Check = std::function<bool(const DataManager&)>;
    // Returns a closure that writes the value later, because the table is built once and the store
    // is emptied before each case. Capturing the key as a pointer is enough, since the keys are
    // string literals.
    const auto setInt = [](const char* key, int v) { return [=] { PlayerPrefs::SetInt(key, v); }; };
    const auto setText = [](const char* key, const char* v) {
        return [=] { PlayerPrefs::SetString(key, v); };
    };
    const Check stage0 = [](const DataManager& d) { return d.StageNum() == 0; };
    const Check gold0 = [](const DataManager& d) { return d.Gold == 0.0; };
    const Check dia0 = [](const DataManager& d) { return d.Dia == 0; };
    const Check power0 = [](const DataManager& d) { return d.PlayerDatas.PowerSkill == 0; };
    // Used by three cases: a last number of 21, a 5 among the earlier numbers, and a text of three
    // numbers with -1. One bad number discards the whole text, and the fallback has four entries
    // however many were stored.
    const Check bones0 = [](const DataManager& d) {
        return d.GetBoneData() == std::vector<int>{0, 0, 0, 0};
    };
    // Each case damages one key and must cause exactly one error line. A case that needs a second
    // key stores a valid value there, so that the line can come only from the key named in the
    // first column.
    const struct {
        const char* key;
        std::function<void()> store;
        Check isDefault;
        const char* line;  // the line, or "" to check only that there is one naming the key
    } cases[] = {
        {"StageNumber", setInt("StageNumber", -1), stage0,
         "Saved \"StageNumber\" holds -1, not an integer from 0 to 1000000; using 0"},
        {"StageNumber", setInt("StageNumber", kIntMax), stage0, ""},
        {"Dia", setText("Dia", "155"), dia0,
         "Saved \"Dia\" holds the text \"155\", not an integer from 0 to 2147483647; using 0"},
        {"Dia", setInt("Dia", -40), dia0, ""},
        {"Gold", setText("Gold", "-nan"), gold0,
         "Saved \"Gold\" holds \"-nan\", not a number from 0 to 1.7976931348623157e+308; using 0"},
        {"Gold", setText("Gold", "inf"), gold0, ""},
        {"Gold", setText("Gold", "-3"), gold0, ""},
        {"Gold", setInt("Gold", 500), gold0, ""},
        {"RootUpgradeCost", setText("RootUpgradeCost", "nan"),
         [](const DataManager& d) { return d.PlayerDatas.PowerSkill == 0; }, ""},
        {"Stage_BagCost", [] { PlayerPrefs::SetFloat("Stage_BagCost", 3.5f); },
         [](const DataManager& d) { return d.StageLevelDatas.Stage_BagCost == 40.0; }, ""},
        {"PowerSkill", setInt("PowerSkill", 20), power0, ""},
        {"PowerSkill", setInt("PowerSkill", kIntMin), power0, ""},  // below its stage's start
        {"Stage_Power",
         [] {
             // The lowest stage level allowed is 19 per finished stage, so the bound depends on
             // this key: 19 * 3 = 57 makes -58 the first value outside. Without a stored stage the
             // bound would be 0 and the factor 3 would go untested.
             PlayerPrefs::SetInt("StageNumber", 3);
             PlayerPrefs::SetInt("Stage_Power", -58);  // three stages: at most 57 behind
         },
         [](const DataManager& d) { return d.StageLevelDatas.Stage_PowerLevel == 0; }, ""},
        {"Stage_Bag", setInt("Stage_Bag", 1),
         [](const DataManager& d) { return d.StageLevelDatas.Stage_BagLevel == 0; }, ""},
        {"MovingSkill", setInt("MovingSkill", 6),
         [](const DataManager& d) { return d.PlayerDatas.MovingSkill == 0; }, ""},
        {"Show_Power", setInt("Show_Power", -1),
         [](const DataManager& d) { return d.ShowSkillDatas.Show_PowerLevel == 0; }, ""},
        {"RV_SellLevel", setInt("RV_SellLevel", 5),
         [](const DataManager& d) { return d.RewardDatas.RV_SellLevel == 0; }, ""},
        {"PickaxeIndex", setInt("PickaxeIndex", 3),  // not owned
         [](const DataManager& d) { return d.PlayerDatas.CurrentPickaxe == 0; },
         "Saved \"PickaxeIndex\" holds 3, not an owned item; using 0"},
        {"HatIndex", setInt("HatIndex", 6),
         [](const DataManager& d) { return d.PlayerDatas.CurrentHat == 0; }, ""},
        {"HatIndex",
         [] {
             // This short list is valid by itself and causes no line of its own, which leaves the
             // index as the one value reported.
             PlayerPrefs::SetString("HatItem", "1,1,1");
             PlayerPrefs::SetInt("HatIndex", 3);  // beyond the stored list
         },
         [](const DataManager& d) { return d.PlayerDatas.CurrentHat == 0; }, ""},
        {"PickaxeItem", setText("PickaxeItem", "0,1,1,1,1,1"),
         [](const DataManager& d) {
             // The first item counts as owned from the start, so a list that lacks it is refused
             // as a whole, and the five items it does mark are lost with it.
             return d.PlayerDatas.Item_Pickaxe == std::vector<int>{1, 0, 0, 0, 0, 0};
         },
         ""},
        {"HatItem", setText("HatItem", "1,2,0,0,0,0"),
         [](const DataManager& d) {
             // An entry other than 0 or 1 is refused, here the 2. The owned second hat is not
             // rescued from the damaged text.
             return d.PlayerDatas.Item_Hat == std::vector<int>{1, 0, 0, 0, 0, 0};
         },
         ""},
        {"BoneData", setText("BoneData", "0,0,0,21"), bones0, ""},
        {"BoneData", setText("BoneData", "1,0,5,2"), bones0, ""},
        {"BoneData", setText("BoneData", "0,0,-1"), bones0, ""},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        c.store();
        // Cleared after storing and before loading, so the count below covers this case's load and
        // nothing from the case before.
        engine::Log::ClearLines();
        const DataManager& dm = Load();
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.isDefault(dm));
        // Stops the test on a wrong count, because the next statement takes the last line and
        // needs one to exist.
        ASSERT_EQ(ErrorLines(), 1);
        const std::string line(engine::Log::Lines().back().text);
        if (*c.line) {
            EXPECT_EQ(line, c.line);
        } else {
            // The quotes are part of the search so that a key is not found inside a longer one:
            // "Stage_Bag" in quotes does not match a line about "Stage_BagCost".
            EXPECT_NE(line.find("\"" + std::string(c.key) + "\""), std::string::npos) << line;
        }
    }
}

// The counterpart of the damage table: these are the last accepted values, one step inside those
// refused there, such as level 19 against 20, Moving 5 against 6 and a last bone number of 20
// against 21.
TEST_F(DataManagerTest, EveryValueAtTheEdgeOfWhatTheGameWritesIsKept) {
    const int last = DataManager::kLastStageNum;
    PlayerPrefs::SetInt("StageNumber", last);
    PlayerPrefs::SetInt("Stage_Power", -19 * last);
    // A level may not lie below the start of its stage, so this value is valid only together with
    // the equal Stage_Power above. With stage 1000000 both are -19000000, well within an int.
    PlayerPrefs::SetInt("PowerSkill", -19 * last);
    PlayerPrefs::SetInt("Stage_Bag", 0);
    PlayerPrefs::SetInt("BagSkill", 19);
    PlayerPrefs::SetInt("MovingSkill", 5);
    PlayerPrefs::SetInt("Dia", std::numeric_limits<int>::max());
    PlayerPrefs::SetString("Gold", PrefText::FromDouble(Amount::kMax));
    PlayerPrefs::SetString("RootUpgradeCost", PrefText::FromDouble(Amount::kMax));
    PlayerPrefs::SetString("PickaxeItem", "1,1,1,1,1,1");
    PlayerPrefs::SetInt("PickaxeIndex", 5);
    PlayerPrefs::SetString("BoneData", "1,1,0,20");
    PlayerPrefs::SetInt("RV_BagLevel", 4);
    DataManager& dm = Load();
    EXPECT_EQ(DamageLines(), 0) << Errors();
    EXPECT_EQ(dm.StageNum(), last);
    EXPECT_EQ(dm.PlayerDatas.PowerSkill, -19 * last);
    EXPECT_EQ(dm.PlayerDatas.CurrentPickaxe, 5);
    EXPECT_EQ(dm.Gold, Amount::kMax);
    // The counts the game raises by one stop at their largest value.
    dm.AddDia();
    EXPECT_EQ(dm.Dia, std::numeric_limits<int>::max());
    dm.InitDatas();
    dm.ClearSaveData();
    // The stage number stays at its last value when another stage is cleared. One more would be
    // refused by the next load, which would put the player back to stage 0.
    EXPECT_EQ(dm.StageNum(), last);
    EXPECT_EQ(Load().StageNum(), last);
    // Damage lines are counted instead of error lines because ClearSaveData has logged its own
    // line at error level by now.
    EXPECT_EQ(DamageLines(), 0) << Errors();
}

// Plays eight stages, each loaded from what the one before stored, so that prices pass the range
// of a double on the way. An infinity or a NaN written once would be refused on the next load and
// would show up as a damage line at the end.
TEST_F(DataManagerTest, ALongGameHoldsEveryAmountAtTheLargestOneAndNeverStoresANonNumber) {
    // A store a few stages before the prices outgrow the largest double.
    PlayerPrefs::SetInt("StageNumber", 112);
    // The root cost equals the stored Power cost, so Power stands at level 0 of the new table. Bag
    // is three levels behind with a lower old price, which sends its catch-up prices through the
    // large numbers too.
    PlayerPrefs::SetString("RootUpgradeCost", "1.5e295");
    PlayerPrefs::SetString("Stage_PowerCost", "1.5e295");
    PlayerPrefs::SetString("Stage_BagCost", "1e295");
    PlayerPrefs::SetInt("Stage_Bag", -3);
    PlayerPrefs::SetInt("BagSkill", -3);
    PlayerPrefs::SetString("Gold", "4e296");
    // A missing key reads as "?", which is not a number, so the check fails for a key that was not
    // stored as well as for one holding an infinity or a NaN.
    const auto finiteText = [](const char* key) {
        const auto value = PrefText::ToDouble(PlayerPrefs::GetString(key, "?"));
        return value && std::isfinite(*value);
    };
    // Records that some price did reach the top. Without it the loop could pass on ordinary prices
    // and leave the limit untested.
    bool reachedTheTop = false;
    for (int stage = 0; stage < 8; ++stage) {
        // The remainder is taken before the multiplication, so the vein counts run 40, 50, 60, 40
        // and so on. The size factor therefore rises and falls between stages.
        DataManager& dm = Load(40 + stage % 3 * 10);  // stages of 40, 50 and 60 veins
        dm.InitDatas();
        SCOPED_TRACE(testing::Message() << "stage " << dm.StageNum());
        // A stage's selling, under the double-price boost, and every upgrade it affords.
        for (int sold = 0; sold < 200; ++sold)
            dm.AddGold(Amount::Held(dm.MinePrices[5] * 2.0));
        for (int buys = 0; buys < 100; ++buys) {
            int type = -1;
            // The type test in the loop condition makes the first affordable upgrade win, in the
            // order Power, Bag, Moving. If none is found the type stays -1 and the buying ends.
            for (int t = 0; t < 3 && type < 0; ++t) {
                const int level = t == 0   ? dm.PlayerDatas.PowerSkill
                                  : t == 1 ? dm.PlayerDatas.BagSkill
                                           : dm.PlayerDatas.MovingSkill;
                // The top levels 19 and 5 are tested here because IsEnoughGold looks at the price
                // alone and would agree to a level past the end of the table.
                if (level < (t == 2 ? 5 : 19) && dm.IsEnoughGold(t)) type = t;
            }
            if (type < 0) break;
            const double before = dm.Gold;
            dm.SkillLevelUp(type);
            // Less or equal, not strictly less: a double holds about 16 digits, so taking 1e290
            // from 1e308 leaves the gold unchanged.
            EXPECT_LE(dm.Gold, before);
        }
        for (int t = 0; t < 3; ++t) {
            const double cost = dm.GetSkillCost(t);
            EXPECT_TRUE(std::isfinite(cost)) << t;
            // A price held at the top would need more than any gold: never paid.
            if (cost == Amount::kMax) {
                // The held gold can equal this price, as both stop at the same largest amount.
                // Plain comparison would then allow the purchase, so the refusal is checked on its
                // own.
                reachedTheTop = true;
                EXPECT_FALSE(dm.IsEnoughGold(t)) << t;
            }
        }
        for (double price : dm.MinePrices)
            EXPECT_TRUE(std::isfinite(price));
        EXPECT_TRUE(std::isfinite(dm.Gold));
        EXPECT_GE(dm.Gold, 0.0);
        Seconds(1.1f);  // the delayed gold save
        dm.ClearSaveData();
        for (const char* key : {"Gold", "RootUpgradeCost", "Stage_PowerCost", "Stage_BagCost"})
            EXPECT_TRUE(finiteText(key)) << key << " = " << PlayerPrefs::GetString(key);
    }
    EXPECT_TRUE(reachedTheTop);
    DataManager& dm = Load();
    // Starts at 112 and clears eight stages, so 120 shows that no stage number was lost or reset
    // on the way.
    EXPECT_EQ(dm.StageNum(), 120);
    EXPECT_EQ(DamageLines(), 0) << Errors();
    // The largest double is about 1.7977e308, or 179.77 * 10^306, so cx is the suffix for 10^306.
    EXPECT_EQ(Extensions::ToCurrencyString(Amount::kMax), "179.77cx");
}

// Compares doubles for exact equality. A change in the order of multiplication or in the width of
// a factor shifts the last digits and fails here, even if the displayed price would be the same.
TEST_F(DataManagerTest, CostsAndPricesOfTheWorkedExample) {
    struct Case {
        int veins;
        const std::array<double, 20>& costs;
        const std::array<double, 6>& prices;
    };
    for (const Case& c : {Case{43, kCosts43, kPrices43}, Case{20, kCosts20, kPrices20}}) {
        DataManager& dm = Load(c.veins);
        dm.InitDatas();
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(CostAtPower(dm, k), c.costs[k]) << c.veins << " veins, level " << k;
        }
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(dm.MinePrices[k], c.prices[k]) << c.veins << " veins, ore " << k;
        }
    }
}

TEST_F(DataManagerTest, PriceOfTheNextLevelByUpgrade) {
    DataManager& dm = Load();
    dm.InitDatas();
    // Moving has six levels spread over the twenty table entries. Level 1 costs entry 2, which is
    // 74.28, and level 5 jumps to the last entry, 64516322.58, whereas Power and Bag use their
    // level as the index.
    const int movingEntry[] = {0, 2, 4, 6, 8, 19};
    for (int level = 0; level <= 5; ++level) {
        dm.PlayerDatas.MovingSkill = level;
        EXPECT_EQ(dm.GetSkillCost(2), kCosts43[movingEntry[level]]) << "Moving " << level;
    }
    for (int level : {0, 7, 19}) {
        dm.PlayerDatas.BagSkill = level;
        EXPECT_EQ(dm.GetSkillCost(1), kCosts43[level]) << "Bag " << level;
    }
    EXPECT_EQ(CostAtPower(dm, 19), kCosts43[19]);

    // More gold than the dearest entry in the table, so a refusal below is due to the unknown
    // type. The price 0 returned for such a type must not be taken as free.
    dm.Gold = 1e30;
    for (int type : {-1, 3, 100}) {
        EXPECT_EQ(dm.GetSkillCost(type), 0.0);
        EXPECT_FALSE(dm.IsEnoughGold(type));
    }
}

TEST_F(DataManagerTest, AffordabilityComparesGoldWithTheNextPrice) {
    DataManager& dm = Load();
    dm.InitDatas();
    dm.PlayerDatas.PowerSkill = 1;   // 40.59
    dm.PlayerDatas.BagSkill = 2;     // 74.28
    dm.PlayerDatas.MovingSkill = 2;  // entry 4: 428.15
    // Just under the cheapest of the three prices, 40.59, so the check over all upgrades finds
    // nothing.
    dm.Gold = 40.0;
    EXPECT_FALSE(dm.UpgradeValidCheck());
    // Gold equal to the price is enough. It buys Power but not Bag at 74.28, and one affordable
    // upgrade suffices for UpgradeValidCheck.
    dm.Gold = kCosts43[1];
    EXPECT_TRUE(dm.IsEnoughGold(0));
    EXPECT_FALSE(dm.IsEnoughGold(1));
    EXPECT_TRUE(dm.UpgradeValidCheck());
    // Caps are not tested: a capped Power row still counts, at its level-19 price.
    dm.PlayerDatas.PowerSkill = 19;
    // This would have paid for Power at level 1. At level 19 the cheapest price left is Bag's
    // 74.28, so 70 buys nothing.
    dm.Gold = 70.0;
    EXPECT_FALSE(dm.UpgradeValidCheck());
    dm.Gold = kCosts43[19];
    EXPECT_TRUE(dm.IsEnoughGold(0));
    EXPECT_TRUE(dm.UpgradeValidCheck());
}

// The larger of the two levels is subtracted from both, so the leader restarts at 0 and the other
// below it. With Power 2 and Bag 9 that gives 2 - 9 = -7 and 0. Each old price is kept as the
// start of the catch-up, and the leader's price becomes the new root cost.
TEST_F(DataManagerTest, EndOfStageRebasesTheLevels) {
    struct Case {
        int power, bag;
        int newPower, newBag;
        int rootLevel;
    };
    for (const Case& c : {Case{5, 5, 0, 0, 5}, Case{2, 9, -7, 0, 9}, Case{10, 7, 0, -3, 10}}) {
        DataManager& dm = Load();
        dm.InitDatas();
        dm.PlayerDatas.PowerSkill = c.power;
        dm.PlayerDatas.BagSkill = c.bag;
        dm.PlayerDatas.MovingSkill = 3;
        dm.ResetData();
        const auto& p = dm.PlayerDatas;
        const auto& s = dm.StageLevelDatas;
        SCOPED_TRACE(testing::Message() << "Power " << c.power << ", Bag " << c.bag);
        EXPECT_EQ(p.PowerSkill, c.newPower);
        EXPECT_EQ(p.BagSkill, c.newBag);
        EXPECT_EQ(p.MovingSkill, 0);
        EXPECT_EQ(s.Stage_PowerLevel, c.newPower);
        EXPECT_EQ(s.Stage_BagLevel, c.newBag);
        EXPECT_EQ(s.Stage_PowerCost, kCosts43[c.power]);
        EXPECT_EQ(s.Stage_BagCost, kCosts43[c.bag]);
        // The new table starts from the price of the upgrade that was further along.
        dm.InitDatas();
        // Asks for the upgrade that stands at level 0, because one below 0 is priced by its
        // catch-up. The vein count is still 43, so the size factor is 1 and the root cost appears
        // unscaled.
        EXPECT_EQ(dm.PlayerDatas.PowerSkill < 0 ? dm.GetSkillCost(1) : dm.GetSkillCost(0),
                  kCosts43[c.rootLevel]);
    }
}

TEST_F(DataManagerTest, EndOfStageWhileBagStillCatchesUp) {
    DataManager& dm = Load();
    dm.InitDatas();
    dm.PlayerDatas.PowerSkill = 4;
    dm.PlayerDatas.BagSkill = -3;
    // The level equals the start of the stage, meaning Bag has not been bought since the last
    // reset. Its new level is -3 - 4 = -7.
    dm.StageLevelDatas.Stage_BagLevel = -3;
    dm.StageLevelDatas.Stage_BagCost = 30.0;
    dm.ResetData();
    EXPECT_EQ(dm.PlayerDatas.PowerSkill, 0);
    EXPECT_EQ(dm.PlayerDatas.BagSkill, -7);
    EXPECT_EQ(dm.StageLevelDatas.Stage_BagCost, 30.0);  // still at the start of its catch-up
    EXPECT_EQ(dm.StageLevelDatas.Stage_PowerCost, kCosts43[4]);
}

TEST_F(DataManagerTest, CatchingUpMovesEvenlyFromTheOldPriceToTheNewBase) {
    // Power 10, Bag 7 at the end of a 43-vein stage; the next stage has 20 veins.
    DataManager& dm = Load();
    dm.InitDatas();
    dm.PlayerDatas.PowerSkill = 10;
    dm.PlayerDatas.BagSkill = 7;
    dm.ClearSaveData();
    // ClearSaveData has already moved Power to 0 and Bag to -3 in memory, so the next stage can
    // begin in the same scene with a new count and a second InitDatas.
    gm_->TotalMineSetCount = 20;
    dm.InitDatas();
    // Divided in single precision and widened afterwards. Dividing as doubles would give a
    // slightly different factor and break the exact comparisons below.
    const double a = 20.0f / 43.0f;
    const double base = kCosts43[10] * a * a;  // level 0 of the new table
    const double old = kCosts43[7];
    // Three equal steps lead from level -3 to 0. Here the price falls: 1762.60, 1580.78, 1398.96,
    // 1217.14, because the smaller stage lowers the base below Bag's old price.
    const double expected[] = {old, old + (base - old) / 3.0, old + (base - old) / 3.0 * 2.0, base};
    for (int i = 0; i < 4; ++i) {
        dm.PlayerDatas.BagSkill = -3 + i;
        EXPECT_DOUBLE_EQ(dm.GetSkillCost(1), expected[i]) << "Bag " << -3 + i;
    }
    EXPECT_EQ(dm.GetSkillCost(1), base);

    // Power behind Bag: its old price is scaled by the new stage's size factor.
    PlayerPrefs::DeleteAll();
    DataManager& dm2 = Load(43);
    dm2.InitDatas();
    dm2.PlayerDatas.PowerSkill = 2;
    dm2.PlayerDatas.BagSkill = 9;
    dm2.ClearSaveData();
    gm_->TotalMineSetCount = 20;
    dm2.InitDatas();
    EXPECT_EQ(dm2.PlayerDatas.PowerSkill, -7);
    // Power's old price takes the size factor once, 74.28 * 0.4651 = 34.55, unlike Bag's above,
    // which starts unscaled. At level 0 the table applies, with the factor squared: 4230.24 *
    // 0.2163 = 915.14.
    EXPECT_EQ(dm2.GetSkillCost(0), kCosts43[2] * a);
    dm2.PlayerDatas.PowerSkill = 0;
    EXPECT_EQ(dm2.GetSkillCost(0), kCosts43[9] * a * a);
}

TEST_F(DataManagerTest, ClearSaveDataStoresTheNewStageDurably) {
    PlayerPrefs::SetString("MineActive", "3,0,7");
    // Puts the old text on disk first, so that reading the key after Reopen shows whether the
    // clear replaced it there and not just in memory.
    PlayerPrefs::Save();
    DataManager& dm = Load();
    dm.InitDatas();
    dm.PlayerDatas.PowerSkill = 10;
    dm.PlayerDatas.BagSkill = 7;
    dm.PlayerDatas.MovingSkill = 4;
    dm.ClearSaveData();
    EXPECT_EQ(dm.StageNum(), 1);
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_EQ(engine::Log::Lines().back().text, "ClearSaveData:1");
    EXPECT_EQ(engine::Log::Lines().back().level, engine::LogLevel::Error);

    world_.reset();
    // Reopen drops whatever was written but not flushed, so the reads below see what a restarted
    // game would.
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("MineActive", "missing"), "");
    // The fallback given to each read differs from the expected value, so a key that was not
    // stored fails the test.
    EXPECT_EQ(PlayerPrefs::GetInt("StageNumber", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Stage_Bag", 0), -3);
    EXPECT_EQ(PlayerPrefs::GetInt("MovingSkill", -1), 0);
    // Reloaded, the stage goes on exactly where it was left.
    DataManager& again = Load();
    EXPECT_EQ(again.StageNum(), 1);
    EXPECT_EQ(again.PlayerDatas.PowerSkill, 0);
    EXPECT_EQ(again.PlayerDatas.BagSkill, -3);
    EXPECT_EQ(again.StageLevelDatas.Stage_PowerLevel, 0);
    EXPECT_EQ(again.StageLevelDatas.Stage_BagLevel, -3);
    EXPECT_EQ(again.StageLevelDatas.Stage_PowerCost, kCosts43[10]);
    EXPECT_EQ(again.StageLevelDatas.Stage_BagCost, kCosts43[7]);
    again.InitDatas();
    EXPECT_EQ(again.GetSkillCost(0), kCosts43[10]);
}

TEST_F(DataManagerTest, LevelUpPaysUnlessGrantedForAVideo) {
    DataManager& dm = Load();
    dm.InitDatas();
    dm.Gold = 1000.0;
    dm.SkillLevelUp(0);
    EXPECT_EQ(dm.Gold, 1000.0 - 33.0);
    // The flag marks a level granted without payment: Bag rises to 1 and the gold stays at 967.
    // Moving then costs 33 again, since each upgrade is still priced at its own level 0.
    dm.SkillLevelUp(1, true);
    EXPECT_EQ(dm.Gold, 1000.0 - 33.0);
    dm.SkillLevelUp(2);
    EXPECT_EQ(dm.Gold, 1000.0 - 33.0 - 33.0);
    dm.SkillLevelUp(7);  // no such upgrade: nothing rises, nothing is paid
    EXPECT_EQ(dm.Gold, 1000.0 - 66.0);

    world_.reset();
    store_.Reopen();
    DataManager& again = Load();
    EXPECT_EQ(again.Gold, 934.0);
    EXPECT_EQ(again.PlayerDatas.PowerSkill, 1);
    EXPECT_EQ(again.PlayerDatas.BagSkill, 1);
    EXPECT_EQ(again.PlayerDatas.MovingSkill, 1);
    EXPECT_EQ(again.ShowSkillDatas.Show_PowerLevel, 1);
    EXPECT_EQ(again.ShowSkillDatas.Show_BagSkill, 1);
}

TEST_F(DataManagerTest, SpendingIsStoredAtOnce) {
    DataManager& dm = Load();
    dm.InitDatas();
    dm.Gold = 50.0;
    dm.UseGold(10.0);
    dm.UseGold(10.0);
    // Reopened with the scene still alive and no time passed, so neither the delayed save nor the
    // closing of the scene can have stored the gold.
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("Gold"), "30");
}

TEST_F(DataManagerTest, GoldEarnedInABurstIsSavedOnceASecondAfterTheFirst) {
    DataManager& dm = Load();
    dm.InitDatas();
    dm.AddGold(10.0);
    Seconds(0.2f);
    dm.AddGold(5.5);
    EXPECT_EQ(dm.Gold, 15.5);

    Seconds(0.75f);  // 0.95 s after the first
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));

    Seconds(0.1f);  // 1.05 s
    EXPECT_EQ(PlayerPrefs::GetString("Gold"), "15.5");
    // Make a later write visible: the second AddGold must not have started a save of its own.
    PlayerPrefs::SetString("Gold", "marker");
    // A save begun by the second AddGold, at 0.2 s, would fall due at 1.2 s. This wait runs from
    // 1.05 s to 2.55 s and would catch it overwriting the marker.
    Seconds(1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Gold"), "marker");

    // The marker was written without a flush and is lost on Reopen, so 15.5 coming back proves
    // that the delayed save flushed by itself.
    world_.reset();
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("Gold"), "15.5");  // flushed, with both amounts
}

TEST_F(DataManagerTest, GoldAwaitingTheDelayedSaveIsKeptWhenTheSceneCloses) {
    DataManager& dm = Load();
    dm.AddGold(12.25);
    // Half of the delay, so the timed save has not run and the gold can reach the disk only
    // through the closing of the scene on the next line.
    Seconds(0.5f);
    world_.reset();
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("Gold"), "12.25");
}

TEST_F(DataManagerTest, BuyingAnItemWithDiamondsOrForAVideo) {
    PlayerPrefs::SetInt("Dia", 150);
    DataManager& dm = Load();
    // Item 3 costs 100 diamonds, 150 - 100 = 50. The hat below is granted for a video and leaves
    // the count alone.
    dm.SavePickaxeData(3, false);
    EXPECT_EQ(dm.Dia, 50);
    dm.SaveHatData(5, true);
    EXPECT_EQ(dm.Dia, 50);
    world_.reset();
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("PickaxeItem"), "1,0,0,1,0,0");
    EXPECT_EQ(PlayerPrefs::GetString("HatItem"), "1,0,0,0,0,1");
    EXPECT_EQ(PlayerPrefs::GetInt("Dia"), 50);
    DataManager& again = Load();
    EXPECT_EQ(again.PlayerDatas.Item_Pickaxe, (std::vector<int>{1, 0, 0, 1, 0, 0}));
}

// Both a position past the end and a negative one are refused before payment: the diamonds stay,
// the list does not grow, and each attempt logs one error.
TEST_F(DataManagerTest, AnItemBeyondTheStoredListIsRefused) {
    PlayerPrefs::SetString("HatItem", "1,0");
    PlayerPrefs::SetInt("Dia", 600);
    DataManager& dm = Load();
    dm.SaveHatData(4, false);
    dm.SaveHatData(-1, false);
    EXPECT_EQ(dm.Dia, 600);
    EXPECT_EQ(dm.PlayerDatas.Item_Hat, (std::vector<int>{1, 0}));
    EXPECT_EQ(ErrorLines(), 2);
}

// These changes reach PlayerPrefs at once but are not flushed, and closing the scene doesn't flush
// them either, unlike gold that awaits its delayed save.
TEST_F(DataManagerTest, DiamondsAndWornItemsWaitForTheNextFlush) {
    DataManager& dm = Load();
    dm.AddDia();
    dm.ChangePickaxe(2);
    dm.ChangeHat(4);
    EXPECT_EQ(dm.Dia, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Dia"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PickaxeIndex"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("HatIndex"), 4);
    world_.reset();
    store_.Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("Dia"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PickaxeIndex"));
}

TEST_F(DataManagerTest, BoneProgressIsStoredJoinedByCommas) {
    DataManager& dm = Load();
    // An empty list is ignored, so it can't replace stored progress.
    dm.SetBoneData({});
    EXPECT_FALSE(PlayerPrefs::HasKey("BoneData"));
    dm.SetBoneData({1, 0, 1, 2});
    // GetBoneData returns what was read at load time. New progress shows there after the next
    // load, so code that needs the current state must not ask for it here.
    EXPECT_EQ(dm.GetBoneData(), (std::vector<int>{0, 0, 0, 0}));  // the loaded copy stays
    world_.reset();
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("BoneData"), "1,0,1,2");
    EXPECT_EQ(Load().GetBoneData(), (std::vector<int>{1, 0, 1, 2}));
}

TEST_F(DataManagerTest, InstanceIsClearedWithItsScene) {
    Load();
    world_.reset();
    EXPECT_EQ(DataManager::instance, nullptr);
}

// What a change of the progress tells the rest of the game, in the whole scene: the HUD,
// the arrow to the upgrade zone, the tutorial, the walkway and analytics.
using DataManagerSceneTest = RewardsTest;

// A reference into the live text, so it follows later redraws, but it needs the scene's UIManager
// and must not be kept beyond that scene.
const std::string& HudText(Texts t) {
    return UIManager::instance->text(t)->text;
}

const Player& Avatar() {
    return *PlayerController::instance->_player.get();
}

TEST_F(DataManagerSceneTest, GoldIsRedrawnAndTheUpgradeArrowFollowsWhatIsAffordable) {
    // A stored 1 keeps the tutorial from running, so the arrow is driven by the gold alone.
    PlayerPrefs::SetInt("Guide", 1);
    Start();
    DataManager& dm = *DataManager::instance;
    const Player& avatar = Avatar();
    dm.Gold = 7.0;
    dm.InitDatas();
    EXPECT_EQ(HudText(Texts::MoneyText), Extensions::ToCurrencyString(7.0));
    const double cheapest = std::min({dm.GetSkillCost(0), dm.GetSkillCost(1), dm.GetSkillCost(2)});
    // Brings the gold to 7 + cheapest - 6.5, half a coin above the cheapest price. Spending 1
    // further down then leaves it half a coin short.
    dm.AddGold(cheapest - 6.5);
    EXPECT_EQ(HudText(Texts::MoneyText), Extensions::ToCurrencyString(dm.Gold));
    Seconds(0.9f);
    EXPECT_FALSE(avatar.isUpgradeValid());
    Seconds(0.2f);  // the delayed save, a second after the gold came
    EXPECT_TRUE(avatar.isUpgradeValid());
    dm.UseGold(1.0);  // nothing is affordable any more
    // Spending updates the arrow immediately, whereas earned gold waits for the delayed save.
    EXPECT_FALSE(avatar.isUpgradeValid());
    EXPECT_EQ(HudText(Texts::MoneyText), Extensions::ToCurrencyString(dm.Gold));
}

TEST_F(DataManagerSceneTest, GoldThatBuysNothingMovesTheTutorialOnFromItsThirdStep) {
    Start();  // a first play: the tutorial runs
    DataManager& dm = *DataManager::instance;
    UIManager& hud = *UIManager::instance;
    hud.showGuide3();
    // Too little for an upgrade, so when the delayed save comes the tutorial goes to step 4, whose
    // text tells the player to keep mining for money.
    dm.AddGold(0.5);
    Seconds(1.1f);
    EXPECT_EQ(hud.guideIndex, 4);
    EXPECT_EQ(HudText(Texts::GuideText), "继续挖矿赚钱");
    EXPECT_FALSE(Avatar().isUpgradeValid());
    // Together with the half coin already held this covers the price of Power, and the arrow
    // appears after the same delay.
    dm.AddGold(dm.GetSkillCost(0));
    Seconds(1.1f);
    EXPECT_TRUE(Avatar().isUpgradeValid());
}

TEST_F(DataManagerSceneTest, LevelUpsAreReportedWithTheStageLevelAndTheWalkwayGrows) {
    PlayerPrefs::SetInt("Guide", 1);
    Start();
    DataManager& dm = *DataManager::instance;
    // Taken before the upgrade, so the test depends on one segment being added and not on how many
    // the scene starts with.
    const int segments = MovingWalk::instance->movingCount();
    dm.SkillLevelUp(2, true);
    EXPECT_EQ(MovingWalk::instance->movingCount(), segments + 1);
    dm.SkillLevelUp(0, true);
    EXPECT_TRUE(HasEvent("self_upgrad", "moving", "1"));
    EXPECT_TRUE(HasEvent("self_upgrad", "power", "1"));
    // Sets the stage level and the shown level far apart, so the event reveals which is reported:
    // -3 + 1 = -2, while the shown level goes from 12 to 13.
    dm.PlayerDatas.BagSkill = -3;
    dm.StageLevelDatas.Stage_BagLevel = -3;
    dm.ShowSkillDatas.Show_BagSkill = 12;
    dm.SkillLevelUp(1, true);
    EXPECT_TRUE(HasEvent("self_upgrad", "weight", "-2")) << "the stage level, not the shown one";
    EXPECT_EQ(dm.ShowSkillDatas.Show_BagSkill, 13);
}

TEST_F(DataManagerSceneTest, AnItemBoughtWithDiamondsRedrawsTheirCount) {
    PlayerPrefs::SetInt("Dia", 150);
    PlayerPrefs::SetInt("Guide", 1);
    Start();
    ASSERT_EQ(HudText(Texts::DiaText), "150");
    // The purchase itself must redraw the count. No time passes before the check, so a delayed
    // redraw would fail.
    DataManager::instance->SavePickaxeData(3, false);
    EXPECT_EQ(HudText(Texts::DiaText), "50");
}

}  // namespace
