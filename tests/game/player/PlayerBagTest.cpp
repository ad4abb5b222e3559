// The bag load and the full state, the speed table, and what each trigger contact does.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/store/PlayerPrefs.h"
#include "game/player/Player.h"
#include "tests/game/player/AvatarFixture.h"

using engine::Vec3;

namespace avatartest {
namespace {

TEST_F(AvatarTest, APieceThatFillsTheBagIsTakenAndTheNextIsLeftLying) {
    Build();
    guideIndex = 1;
    for (const char* name : {"a", "b", "c", "d"})
        Piece(name, 1, Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(player->bagCount(), 8);
    EXPECT_FALSE(player->isMax());

    Piece("big", 3, Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(Count("touch big"), 1);
    EXPECT_EQ(player->bagCount(), 12);
    EXPECT_TRUE(player->isMax());
    EXPECT_TRUE(On(player->maxText()));
    EXPECT_TRUE(On(player->sellArrow()));
    EXPECT_FLOAT_EQ(player->speed(), 5.2f);  // full, on the skate
    EXPECT_EQ(Count("showGuide2"), 1);
    // The arrow pulses between 1 and 1.1; the label grows to 1 in 0.5 s.
    Seconds(0.15f);
    const float pulse = player->sellArrow()->localScale().x;
    EXPECT_GT(pulse, 1.01f);
    EXPECT_LT(pulse, 1.1f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(player->maxText()->localScale().x, 1.0f);

    Piece("left", 0, Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(Count("touch left"), 0);
    EXPECT_EQ(player->bagCount(), 12);

    // Selling one level-0 piece clears the full state although the load is still over 9;
    // the next ore contact marks the bag full again without taking the piece.
    player->SellCount(0);
    EXPECT_EQ(player->bagCount(), 11);
    EXPECT_FALSE(player->isMax());
    EXPECT_FALSE(On(player->maxText()));
    EXPECT_FALSE(On(player->sellArrow()));
    EXPECT_FLOAT_EQ(player->speed(), 3.9f);
    Piece("again", 0, Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(Count("touch again"), 0);
    EXPECT_TRUE(player->isMax());
    EXPECT_EQ(Count("showGuide2"), 2);  // the guide itself lets only step 1 move on
}

TEST_F(AvatarTest, TheUnlimitedBagTakesEveryPieceAndShowsFullWhenItEnds) {
    Build();
    pc->OnOffInfBagSize(true);
    for (int i = 0; i < 12; ++i)
        Piece("p" + std::to_string(i), 0, Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(player->bagCount(), 12);
    EXPECT_FALSE(player->isMax());
    pc->OnOffInfBagSize(false);
    EXPECT_TRUE(player->isMax());

    // Switching the boost on clears a full state.
    pc->OnOffInfBagSize(true);
    EXPECT_FALSE(player->isMax());
}

TEST_F(AvatarTest, EverySpeedEventOfTheTable) {
    Build();
    engine::Collider* walk =
        Tagged("walk", "MovingWalk", Vec3(50.0f))->GetComponent<engine::Collider>();
    struct Step {
        const char* event;
        float speed;
    };
    const Step steps[] = {
        {"start", 3.6f},      {"enter walk", 7.0f}, {"skate off", 6.0f},  {"leave walk", 3.0f},
        {"skate on", 3.6f},   {"max", 5.2f},        {"enter walk", 7.0f}, {"skate off", 6.0f},
        {"leave walk", 4.0f}, {"skate on", 4.8f},   {"check", 3.9f},      {"skate off", 3.0f},
        {"max", 4.0f},        {"check", 3.0f},      {"enter walk", 6.0f}, {"max", 6.0f},
        {"skate on", 7.0f},   {"check", 3.9f},      {"skate off", 6.0f},  {"reset", 3.0f},
        {"skate on", 7.0f},   {"reset", 3.9f},
    };
    for (const Step& s : steps) {
        const std::string e = s.event;
        if (e == "enter walk") player->OnTriggerEnter(*walk);
        if (e == "leave walk") player->OnTriggerExit(*walk);
        if (e == "skate on") pc->SkateOnOff(true);
        if (e == "skate off") pc->SkateOnOff(false);
        if (e == "max") player->MaxBag();
        if (e == "check") player->BagMaxCheck();
        if (e == "reset") player->ResetPlayerData();
        EXPECT_FLOAT_EQ(player->speed(), s.speed) << e;
    }
    EXPECT_TRUE(player->IsOnMovingWalk());
    EXPECT_TRUE(On(player->skate(0)));
}

TEST_F(AvatarTest, ZoneContactsOnEntryAndExit) {
    Build();
    engine::GameObject* upgradeCam = world_->CreateGameObject("UpgradeCam");
    upgradeCam->SetActive(false);
    gm->_upgradeCam = upgradeCam;
    struct Case {
        const char* tag;
        std::vector<std::string> onEnter;
        std::vector<std::string> onExit;
    };
    const Case cases[] = {
        {"Money", {"money it"}, {}},
        {"SellZone", {"showGuide3"}, {}},
        {"UpgradeZone", {"showUpgradeSet"}, {"closeUpgradeSet"}},
        {"RewardObject", {"rv it"}, {"closeRVPopup false"}},
        {"PickaxeShop", {"showPickaxeShopPopup false"}, {"closePickaxeShopPopup false"}},
        {"HatShop", {"showHatShopPopup false"}, {"closeHatShopPopup false"}},
        {"Unknown", {}, {}},
    };
    guideIndex = 2;
    float x = 10.0f;
    for (const Case& c : cases) {
        engine::GameObject* zone = Tagged("it", c.tag, Vec3(x, 0.0f, 0.0f), Vec3(2.0f));
        Frames(1);
        calls.clear();
        avatar->transform().SetPosition({x, 0.0f, 0.0f});
        Frames(1);
        EXPECT_EQ(calls, c.onEnter) << c.tag;
        if (std::string(c.tag) == "UpgradeZone") {
            EXPECT_TRUE(upgradeCam->activeSelf());
        }
        calls.clear();
        avatar->transform().SetPosition({x, 0.0f, 20.0f});
        Frames(1);
        EXPECT_EQ(calls, c.onExit) << c.tag;
        if (std::string(c.tag) == "UpgradeZone") {
            EXPECT_FALSE(upgradeCam->activeSelf());
        }
        world_->Destroy(zone);
        x += 10.0f;
    }
    // The guide moves to step 3 on entering the sell zone only from step 1 or 2.
    guideIndex = 3;
    Tagged("sell", "SellZone", Vec3(0.0f, 0.0f, 40.0f), Vec3(2.0f));
    avatar->transform().SetPosition({0.0f, 0.0f, 40.0f});
    calls.clear();
    Frames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AvatarTest, TheUpgradeArrowShowsTheFirstUpgradeViewOnce) {
    Build();
    engine::GameObject* firstCam = world_->CreateGameObject("FirstUpgradeCam");
    firstCam->SetActive(false);
    gm->_firstUpgradeCam = firstCam;
    guideIndex = 3;
    pc->OnUpgradeArrow();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstUp", 0), 1);
    EXPECT_TRUE(firstCam->activeSelf());
    EXPECT_TRUE(On(player->upgradeArrow()));
    EXPECT_NEAR(player->upgradeArrow()->forward().x, 1.0f, 1e-4f);  // the zone lies at +x
    EXPECT_EQ(Count("showGuide5"), 1);
    pc->OnUpgradeArrow();  // already shown: nothing
    EXPECT_EQ(Count("showGuide5"), 1);
    pc->OffUpgradeArrow();
    EXPECT_FALSE(On(player->upgradeArrow()));
    EXPECT_FALSE(player->isUpgradeValid());
    Seconds(1.6f);
    EXPECT_FALSE(firstCam->activeSelf());
    pc->OnUpgradeArrow();  // "FirstUp" is 1: no view
    EXPECT_FALSE(firstCam->activeSelf());
    EXPECT_EQ(Count("showGuide5"), 2);
}

}  // namespace
}  // namespace avatartest
