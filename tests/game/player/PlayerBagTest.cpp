// The bag load and the full state, the speed table, and what each trigger contact does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/store/PlayerPrefs.h"
#include "game/player/Player.h"
#include "game/rewards/RewardObject.h"
#include "game/ui/UIManager.h"
#include "tests/game/player/AvatarFixture.h"

using engine::Vec3;

namespace avatartest {
namespace {

// A piece adds its level plus one to the load. Four level-1 pieces make 8, which leaves the bag
// open, and a level-3 piece brings it to 12: a piece that overshoots the limit is still taken
// whole.
TEST_F(AvatarTest, APieceThatFillsTheBagIsTakenAndTheNextIsLeftLying) {
    withOreFlow = true;
    withHud = true;
    Build();
    UIManager& hud = *UIManager::instance;
    // The guide moves on only from step 1 here, so the test puts it there before each time the bag
    // turns full.
    hud.guideIndex = 1;
    for (const char* name : {"a", "b", "c", "d"})
        Piece(name, 1, Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(player->bagCount(), 8);
    EXPECT_FALSE(player->isMax());

    engine::GameObject* big = Piece("big", 3, Vec3(0.0f));
    Frames(1);
    EXPECT_TRUE(Taken(big));
    EXPECT_EQ(player->bagCount(), 12);
    EXPECT_TRUE(player->isMax());
    EXPECT_TRUE(On(player->maxText()));
    EXPECT_TRUE(On(player->sellArrow()));
    EXPECT_FLOAT_EQ(player->speed(), 5.2f);  // full, on the skate
    EXPECT_EQ(hud.guideIndex, 2) << "the full bag moves the guide on to selling";
    // The arrow pulses between 1 and 1.1; the label grows to 1 in 0.5 s.
    Seconds(0.15f);
    // The arrow is sampled in mid-pulse, so only a range can be checked. The label can be compared
    // exactly below because 0.55 s have passed by then, more than its growth takes.
    const float pulse = player->sellArrow()->localScale().x;
    EXPECT_GT(pulse, 1.01f);
    EXPECT_LT(pulse, 1.1f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(player->maxText()->localScale().x, 1.0f);

    engine::GameObject* left = Piece("left", 0, Vec3(0.0f));
    Frames(1);
    EXPECT_FALSE(Taken(left));
    EXPECT_TRUE(left->GetComponent<engine::Collider>()->enabled()) << "it stays touchable";
    EXPECT_EQ(player->bagCount(), 12);

    // Selling one level-0 piece clears the full state although the load is still over 9;
    // the next ore contact marks the bag full again without taking the piece.
    player->SellCount(0);
    // A level-0 piece takes 0 + 1 off the load, so 12 becomes 11.
    EXPECT_EQ(player->bagCount(), 11);
    EXPECT_FALSE(player->isMax());
    EXPECT_FALSE(On(player->maxText()));
    EXPECT_FALSE(On(player->sellArrow()));
    EXPECT_FLOAT_EQ(player->speed(), 3.9f);
    hud.guideIndex = 1;  // each time the bag turns full at step 1 the guide moves on
    engine::GameObject* again = Piece("again", 0, Vec3(0.0f));
    Frames(1);
    EXPECT_FALSE(Taken(again));
    EXPECT_TRUE(player->isMax());
    EXPECT_EQ(hud.guideIndex, 2);
}

TEST_F(AvatarTest, TheUnlimitedBagTakesEveryPieceAndShowsFullWhenItEnds) {
    withOreFlow = true;
    Build();
    pc->OnOffInfBagSize(true);
    // Twelve level-0 pieces load 12, an amount that fills the ordinary bag, as the test above
    // shows.
    for (int i = 0; i < 12; ++i)
        Piece("p" + std::to_string(i), 0, Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(player->bagCount(), 12);
    EXPECT_FALSE(player->isMax());
    pc->OnOffInfBagSize(false);
    // Ending the boost checks the load straight away, without waiting for the next ore contact.
    EXPECT_TRUE(player->isMax());

    // Switching the boost on clears a full state.
    pc->OnOffInfBagSize(true);
    EXPECT_FALSE(player->isMax());
}

TEST_F(AvatarTest, EverySpeedEventOfTheTable) {
    Build();
    // The walkway stands far from the avatar, so physics never reports a contact and the handlers
    // called below are the only source of events.
    engine::Collider* walk =
        Tagged("walk", "MovingWalk", Vec3(50.0f))->GetComponent<engine::Collider>();
    struct Step {
        const char* event;
        float speed;
    };
    // The rows form one sequence, each starting from the state the last one left, so none can be
    // moved alone. On the ground the base is 3, or 4 when full. Switching the skate on multiplies
    // it by 1.2 (3.6, 4.8), while "max", "check" and "reset" with the skate on use 1.3 (5.2, 3.9).
    // On the walkway, entering it or switching the skate gives 7 with the skate and 6 without, but
    // "check" and "reset" give the ground speed even there.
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
    // The last walkway event was an entry. Neither the check nor the reset ends that state, they
    // only change the speed.
    EXPECT_TRUE(player->IsOnMovingWalk());
    EXPECT_TRUE(On(player->skate(0)));
}

// What the zones' contacts show: gold earned, the guide's step, the upgrade panel and view,
// the boost popup and the two shops.
std::vector<std::string> Shown(const engine::GameObject* upgradeCam) {
    const UIManager& hud = *UIManager::instance;
    const auto on = [&](Images i) { return hud.image(i)->gameObject().activeSelf(); };
    // The strings are added in a fixed order and compared as a list, so expected values must
    // follow it: "upgrade view" comes before "pickaxe shop". Guide step 2 is the resting value and
    // is left out.
    std::vector<std::string> out;
    if (DataManager::instance->Gold > 0.0) out.emplace_back("gold");
    if (hud.guideIndex != 2) out.push_back("guide step " + std::to_string(hud.guideIndex));
    if (hud._upgradeSet->gameObject().activeSelf()) out.emplace_back("upgrade panel");
    if (upgradeCam->activeSelf()) out.emplace_back("upgrade view");
    if (on(Images::RVPopup)) out.emplace_back("boost popup");
    if (on(Images::PickaxeShopPopup)) out.emplace_back("pickaxe shop");
    if (on(Images::HatShopPopup)) out.emplace_back("hat shop");
    return out;
}

TEST_F(AvatarTest, ZoneContactsOnEntryAndExit) {
    withOreFlow = true;  // the money piles
    withHud = true;      // the panels, popups and guide, and the reward manager
    Build();
    // The total has to be in place before InitDatas, which works out the prices from it.
    gm->TotalMineSetCount = 30;  // the stage's prices
    dm->InitDatas();
    engine::GameObject* upgradeCam = world_->CreateGameObject("UpgradeCam");
    upgradeCam->SetActive(false);
    gm->_upgradeCam = upgradeCam;
    using Shows = std::vector<std::string>;
    // What a zone opens closes again on leaving, so onExit is empty for those. Earned gold and the
    // guide's step remain.
    struct Case {
        const char* tag;
        Shows onEnter;
        Shows onExit;
    };
    const Case cases[] = {
        {"Money", {"gold"}, {"gold"}},
        {"SellZone", {"guide step 3"}, {"guide step 3"}},
        {"UpgradeZone", {"upgrade panel", "upgrade view"}, {}},
        {"RewardObject", {"boost popup"}, {}},
        {"PickaxeShop", {"upgrade view", "pickaxe shop"}, {}},
        {"HatShop", {"upgrade view", "hat shop"}, {}},
        {"Unknown", {}, {}},
    };
    // Each zone gets its own spot 10 units further along x, out of reach of the avatar waiting
    // where the last round left it.
    float x = 10.0f;
    for (const Case& c : cases) {
        dm->Gold = 0.0;
        UIManager::instance->guideIndex = 2;
        const std::string tag = c.tag;
        engine::GameObject* zone = nullptr;
        double paid = 0.0;
        if (tag == "Money") {
            Money* bundle = Bundle("it", Vec3(x, 0.0f, 0.0f), 2);
            // The value is read before the contact, because the bundle goes back to its pool when
            // collected.
            paid = bundle->moneyValue();
            zone = &bundle->gameObject();
        } else {
            zone = Tagged("it", tag, Vec3(x, 0.0f, 0.0f), Vec3(2.0f));
            if (tag == "RewardObject") zone->AddComponent<RewardObject>()->_myType = RVType::Sell;
        }
        Frames(1);
        // A frame with the zone in place but untouched must show nothing, so what appears next
        // comes from the contact.
        ASSERT_EQ(Shown(upgradeCam), Shows{}) << tag;
        avatar->transform().SetPosition({x, 0.0f, 0.0f});
        Frames(1);
        EXPECT_EQ(Shown(upgradeCam), c.onEnter) << tag;
        if (tag == "Money") {
            EXPECT_GT(paid, 0.0);
            EXPECT_DOUBLE_EQ(dm->Gold, paid);
            EXPECT_FALSE(zone->activeSelf()) << "the bundle is back in its pool";
        }
        avatar->transform().SetPosition({x, 0.0f, 20.0f});
        Frames(1);
        Seconds(UIManager::kRVPopupSlide + 0.1f);  // the boost popup slides away
        EXPECT_EQ(Shown(upgradeCam), c.onExit) << tag;
        // The money bundle belongs to its pool, so only the zones made here are destroyed.
        if (tag != "Money") world_->Destroy(zone);
        x += 10.0f;
    }
    // The guide moves to step 3 on entering the sell zone only from step 1 or 2.
    UIManager::instance->guideIndex = 3;
    Tagged("sell", "SellZone", Vec3(0.0f, 0.0f, 40.0f), Vec3(2.0f));
    avatar->transform().SetPosition({0.0f, 0.0f, 40.0f});
    Frames(1);
    EXPECT_EQ(UIManager::instance->guideIndex, 3);
    UIManager::instance->guideIndex = 1;
    // The avatar has to step out first: the guide reacts to entering the zone, not to standing in
    // it.
    avatar->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Frames(1);
    avatar->transform().SetPosition({0.0f, 0.0f, 40.0f});
    Frames(1);
    EXPECT_EQ(UIManager::instance->guideIndex, 3);
}

TEST_F(AvatarTest, TheUpgradeArrowShowsTheFirstUpgradeViewOnce) {
    withHud = true;
    Build();
    UIManager& hud = *UIManager::instance;
    engine::GameObject* firstCam = world_->CreateGameObject("FirstUpgradeCam");
    firstCam->SetActive(false);
    gm->_firstUpgradeCam = firstCam;
    hud.guideIndex = 3;
    pc->OnUpgradeArrow();
    // The preference is stored as soon as the view opens, so later calls can tell that it has been
    // shown.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstUp", 0), 1);
    EXPECT_TRUE(firstCam->activeSelf());
    EXPECT_TRUE(On(player->upgradeArrow()));
    EXPECT_NEAR(player->upgradeArrow()->forward().x, 1.0f, 1e-4f);  // the zone lies at +x
    EXPECT_EQ(hud.guideIndex, 5) << "the guide moves on to upgrading";
    // Step 4 is a marker: a call that did its work would move the guide to 5, so an unchanged 4
    // proves that nothing happened while the arrow was on.
    hud.guideIndex = 4;
    pc->OnUpgradeArrow();  // already shown: nothing
    EXPECT_EQ(hud.guideIndex, 4);
    pc->OffUpgradeArrow();
    EXPECT_FALSE(On(player->upgradeArrow()));
    EXPECT_FALSE(player->isUpgradeValid());
    // The first view closes by itself after a while, and hiding the arrow is not what ends it. It
    // must be off before the next call, or that call's lack of a view could not be seen.
    Seconds(1.6f);
    EXPECT_FALSE(firstCam->activeSelf());
    pc->OnUpgradeArrow();  // "FirstUp" is 1: no view
    EXPECT_FALSE(firstCam->activeSelf());
    // The saved flag holds back only the camera view. The arrow was hidden in between, so this
    // call still moves the guide from 4 to 5.
    EXPECT_EQ(hud.guideIndex, 5);
}

}  // namespace
}  // namespace avatartest
