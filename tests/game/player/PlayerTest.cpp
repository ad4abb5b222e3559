/*
 * Checks how the avatar is assembled and started: it finds its parts in the rig, replays bought
 * upgrades from the save, puts on the saved outfit and makes its arrows and foot effect. Tests
 * that depend on saved values write PlayerPrefs first and call Build afterwards, since the avatar
 * reads the save as it starts. Another Build in the same test acts as a relaunch, after which
 * player and pc refer to the new objects.
 */
#include "game/player/Player.h"

#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/player/Outline.h"
#include "tests/game/player/AvatarFixture.h"

using engine::PlayerPrefs;
using engine::Vec3;

namespace avatartest {
namespace {

TEST_F(AvatarTest, CreationFindsTheRigAndPublishesTheAvatar) {
    Build();
    engine::Transform& root = avatar->transform();
    EXPECT_EQ(Player::PlayerTransform, &root);
    EXPECT_EQ(Player::BagTransform, root.Find("Rig/Bag"));
    EXPECT_EQ(player->hand(), root.Find("Rig/Bag/Spine0/Chest/Shoulder/Arm0/Arm1/Hand"));
    EXPECT_EQ(player->pickaxeTrail()->name, "Trail");
    EXPECT_EQ(player->pickaxeEffect(0)->name, "PowerEffect");
    EXPECT_EQ(player->pickaxeEffect(1)->name, "SpeedEffect");
    EXPECT_EQ(player->pickaxeAuraEffect(1)->name, "SpeedAura");
    EXPECT_EQ(player->skate(1), &root.Find("Rig/LegR0/LegR1/LegR2/Skate")->gameObject());
    EXPECT_EQ(player->pickaxeModel(5)->name, "Pickaxe5");
    // The rig holds models 0 to 5; an index past them gives null instead of reading out of range.
    EXPECT_EQ(player->pickaxeModel(6), nullptr);
    EXPECT_EQ(player->hatModel(5)->name, "Hat5");
    EXPECT_EQ(player->maxText()->gameObject().name, "MaxText");
    for (const auto& line : engine::Log::Lines()) {
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
    }
    // The two static pointers outlive the world, so destroying the avatar must reset them.
    // Otherwise they would point at freed objects.
    world_.reset();
    EXPECT_EQ(Player::PlayerTransform, nullptr);
    EXPECT_EQ(Player::BagTransform, nullptr);
}

TEST_F(AvatarTest, ARigMissingAPartIsLoggedAndTheRestStillWorks) {
    // Skips Build and puts the component on an object without a rig. The calls below have to cope
    // with the absent parts, and the full state must still be tracked.
    world_ = std::make_unique<engine::World>();
    engine::GameObject* bare = world_->CreateGameObject("Bare");
    Player* p = bare->AddComponent<Player>();
    EXPECT_FALSE(engine::Log::Lines().empty());
    p->StartMove();
    p->StopMove();
    p->MaxBag();
    p->ChangeHat(0);
    EXPECT_TRUE(p->isMax());
}

TEST_F(AvatarTest, StartReplaysThisStagesUpgradesFromTheStageBase) {
    struct Case {
        int stage, stagePower, power, stageBag, bag;
        int damage, capacity;
    };
    // Stage 7 starts at 10 + 2 × 10 = 30 damage and 9 + 2 × 3 = 15 capacity. Levels above the
    // stage's own are then added one by one: from −3 to 7 there are eight at 10 and two at 20, so
    // 10 + 80 + 40 = 130. Bag levels 1 to 4 add 3, 6, 9 and 9.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 10, 9},
        {0, 0, 3, 0, 0, 40, 9},    // three Power levels bought in this stage
        {7, 0, 0, 0, 0, 30, 15},   // stage base: s = 7 mod 5 = 2
        {5, 0, 7, 0, 0, 100, 9},   // levels 1 to 5 add 10, levels 6 and 7 add 20
        {5, -3, 7, 0, 0, 130, 9},  // levels -2 to 5 add 10, 6 and 7 add 20
        {5, -2, 1, 0, 4, 40, 36},  // 9 → 12 → 18 → 27 → 36
        {5, 0, 0, -2, 1, 10, 18},  // below level 0 each level adds 3
    };
    for (const Case& c : cases) {
        // Each case writes the same five keys, so no level from the case before leaks in.
        PlayerPrefs::SetInt("StageNumber", c.stage);
        PlayerPrefs::SetInt("Stage_Power", c.stagePower);
        PlayerPrefs::SetInt("PowerSkill", c.power);
        PlayerPrefs::SetInt("Stage_Bag", c.stageBag);
        PlayerPrefs::SetInt("BagSkill", c.bag);
        Build();
        EXPECT_EQ(player->damage(), c.damage) << c.stage << " " << c.power;
        EXPECT_EQ(player->bagMaxCount(), c.capacity) << c.stageBag << " " << c.bag;
    }
}

TEST_F(AvatarTest, ARelaunchGivesExactlyWhatBuyingTheSameLevelsLiveGave) {
    struct Case {
        int stage, stagePower, stageBag, powerBuys, bagBuys;
    };
    const Case cases[] = {
        {0, 0, 0, 7, 0},   {3, 0, 0, 19, 19},  {6, -4, 0, 12, 3},
        {1, 0, -6, 2, 11}, {9, -10, 0, 29, 0},
    };
    for (const Case& c : cases) {
        // The purchases below change the save, so it is wiped between cases. Guide then goes back
        // to 1, as 0 stands for a first play.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Guide", 1);
        PlayerPrefs::SetInt("StageNumber", c.stage);
        // Equal stage and skill levels mean that nothing has been bought in this stage yet. The
        // buys climb from there, for example from −4 by 12 to 8, which crosses the larger step
        // after level 5.
        for (const char* key : {"Stage_Power", "PowerSkill"})
            PlayerPrefs::SetInt(key, c.stagePower);
        for (const char* key : {"Stage_Bag", "BagSkill"})
            PlayerPrefs::SetInt(key, c.stageBag);
        Build();
        for (int i = 0; i < c.powerBuys; ++i) {
            // The stored level goes up first, because PowerLevelUp applies the new level without
            // raising the stored one.
            dm->SkillLevelUp(0, true);
            pc->PowerLevelUp();
        }
        for (int i = 0; i < c.bagBuys; ++i) {
            dm->SkillLevelUp(1, true);
            pc->BagLevelUp();
        }
        const int damage = player->damage();
        const int capacity = player->bagMaxCount();
        const int aiDamage = pc->AIDamage();
        // This Build has just the save to go by. Adding levels one at a time and replaying them at
        // the start must end on the same values, so a changed step size has to hold for both.
        Build();
        EXPECT_EQ(player->damage(), damage) << c.stage << " " << c.stagePower << " " << c.powerBuys;
        EXPECT_EQ(player->bagMaxCount(), capacity) << c.stageBag << " " << c.bagBuys;
        EXPECT_EQ(pc->AIDamage(), aiDamage) << c.stagePower << " " << c.powerBuys;
    }
}

TEST_F(AvatarTest, StartWearsTheSavedOutfitAndTheOwnedSkate) {
    PlayerPrefs::SetString("HatItem", "1,0,1,0,0,0");
    PlayerPrefs::SetString("PickaxeItem", "1,0,0,0,1,0");
    // The worn indexes, 2 and 4, point at entries that are 1 in the lists above.
    PlayerPrefs::SetInt("HatIndex", 2);
    PlayerPrefs::SetInt("PickaxeIndex", 4);
    withHud = true;  // the reward manager shows the skate as owned there
    Build();
    EXPECT_EQ(pc->_player.get(), player);
    EXPECT_TRUE(On(player->hatModel(2)));
    EXPECT_FALSE(On(player->hatModel(0)));
    EXPECT_TRUE(On(player->pickaxeModel(4)));
    auto* outline = avatar->transform().GetChild(0)->gameObject().GetComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    // The outline refers to the worn models by renderer, the hat in slot 1 and the pickaxe in slot
    // 3. ChangePickaxe must replace slot 3 and clear the flag on the old renderer, or the hidden
    // model would stay marked.
    EXPECT_EQ(outline->Target(1), player->hatModel(2)->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(outline->Target(3), player->pickaxeModel(4)->GetComponent<engine::MeshRenderer>());
    EXPECT_TRUE(outline->Target(1)->outlined);

    player->ChangePickaxe(1);
    EXPECT_FALSE(On(player->pickaxeModel(4)));
    EXPECT_TRUE(On(player->pickaxeModel(1)));
    EXPECT_FALSE(player->pickaxeModel(4)->GetComponent<engine::MeshRenderer>()->outlined);
    EXPECT_EQ(outline->Target(3), player->pickaxeModel(1)->GetComponent<engine::MeshRenderer>());
    // A catalog index the rig does not hold (a damaged save) changes nothing.
    player->ChangeHat(9);
    EXPECT_EQ(player->currentHatIndex(), 2);

    // The skate is switched on twice (the second time through the reward manager, which
    // shows it owned for good) while standing: 3.6, not the skate's normal 3.9.
    EXPECT_EQ(UIManager::instance->text(Texts::SkateTimeText)->text, "INF");
    EXPECT_FALSE(UIManager::instance->button(Buttons::SkateBtn)->interactable());
    EXPECT_TRUE(player->isSkate());
    EXPECT_TRUE(On(player->skate(0)) && On(player->skate(1)));
    EXPECT_FLOAT_EQ(player->speed(), 3.6f);
    // The arrows and the foot effect are made, hidden; the foot effect is not parented.
    ASSERT_NE(player->sellArrow(), nullptr);
    EXPECT_EQ(player->sellArrow()->parent(), &avatar->transform());
    EXPECT_FALSE(On(player->sellArrow()));
    EXPECT_EQ(player->upgradeArrow()->parent(), &avatar->transform());
    ASSERT_NE(player->footEffect(), nullptr);
    EXPECT_EQ(player->footEffect()->parent(), nullptr);
}

TEST_F(AvatarTest, TheGuideArrowPointsAtTheEndingSetOnlyDuringTheFirstStep) {
    PlayerPrefs::SetInt("Guide", 0);  // a first play
    withHud = true;
    Build();
    UIManager& hud = *UIManager::instance;
    EXPECT_EQ(hud.guideIndex, 1) << "the first step of the guide shows";
    EXPECT_TRUE(hud.image(Images::Guide)->gameObject().activeSelf());
    ASSERT_NE(player->tutorialArrow(), nullptr);
    EXPECT_TRUE(On(player->tutorialArrow()));

    engine::GameObject* ending = world_->CreateGameObject("EndingSet");
    // The set appears only after Build, so the arrow has to pick it up while running. Set and
    // avatar share z = 10, which makes the expected direction exactly −x.
    ending->transform().SetPosition({0.0f, 0.0f, 10.0f});
    avatar->transform().SetPosition({10.0f, 0.0f, 10.0f});
    Frames(1);
    const Vec3 fwd = player->tutorialArrow()->forward();
    EXPECT_NEAR(fwd.x, -1.0f, 1e-4f);
    hud.guideIndex = 2;
    Frames(1);
    EXPECT_FALSE(On(player->tutorialArrow()));

    PlayerPrefs::SetInt("Guide", 1);
    // With the guide done the arrow is not created at all, so users of tutorialArrow must allow
    // for null.
    Build();
    EXPECT_EQ(UIManager::instance->guideIndex, 0);
    EXPECT_FALSE(UIManager::instance->image(Images::Guide)->gameObject().activeSelf());
    EXPECT_EQ(player->tutorialArrow(), nullptr);
}

}  // namespace
}  // namespace avatartest
