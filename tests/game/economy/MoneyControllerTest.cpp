/*
 * Follows money bundles from the pool to a slot in the sale pile or the gem-area pile, and on to
 * the gold they earn when picked up. Tests spawn bundles, advance frames until the slides end and
 * the colliders come on, then look at positions, slots and gold. Bundles of one test share the
 * slots and the pool, so earlier spawns and pick-ups decide where the next one lands.
 */
#include "game/economy/MoneyController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "game/economy/Money.h"
#include "tests/game/player/MiningFixture.h"

using engine::Vec3;
using mining::MiningTest;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class MoneyControllerTest : public MiningTest {
protected:
    void SetUp() override {
        MiningTest::SetUp();
        player->transform().SetPosition(Vec3(0, 0, 10));  // away from both piles
        Frames(1);
        // The number given to SpawnMoney picks from these prices: SpawnMoney(4) makes a bundle
        // worth 100.
        dm->MinePrices = {1, 3, 10, 30, 100, 300};
    }
    // Active bundles under the controller, in child order.
    std::vector<Money*> Bundles() const {
        // Pooled bundles stay children of the controller but are inactive, so they have to be
        // filtered out.
        std::vector<Money*> out;
        for (engine::Transform* c : money->transform().children()) {
            if (c->gameObject().activeSelf()) out.push_back(c->gameObject().GetComponent<Money>());
        }
        return out;
    }
    // A bundle's collider is off while it slides, so this tells whether it can be picked up yet.
    static bool Touchable(Money* m) { return m->GetComponent<engine::BoxCollider>()->enabled(); }
};

TEST_F(MoneyControllerTest, ThePilesSlotsFillRowsAcrossThenBackThenUp) {
    struct Case {
        int slot;
        Vec3 sell, gem;
    };
    // Three slots across, 0.7 apart, five rows back, 0.4 apart, then a new layer 0.13 higher. Slot
    // 29 is 15 + 14: second layer, fifth row, third column, so the sale pile has x = -2.3 + 2 ×
    // 0.7 = -0.9 and z = -4.7 - 4 × 0.4 = -6.3.
    const Case cases[] = {
        {0, {-2.3f, 0, -4.7f}, {5.7f, 0, -3.2f}},
        {2, {-0.9f, 0, -4.7f}, {7.1f, 0, -3.2f}},
        {3, {-2.3f, 0, -5.1f}, {5.7f, 0, -3.6f}},
        {14, {-0.9f, 0, -6.3f}, {7.1f, 0, -4.8f}},
        {15, {-2.3f, 0.13f, -4.7f}, {5.7f, 0.13f, -3.2f}},
        {29, {-0.9f, 0.13f, -6.3f}, {7.1f, 0.13f, -4.8f}},
    };
    for (const Case& c : cases) {
        ExpectNear(money->sellSlot(c.slot), c.sell);
        ExpectNear(money->gemAreaSlot(c.slot), c.gem);
    }
    // 89 = 5 × 15 + 14 is the last slot of the sixth layer, at height 5 × 0.13 = 0.65.
    ExpectNear(money->sellSlot(89), Vec3(-0.9f, 0.65f, -6.3f));
    EXPECT_EQ(money->pooledCount(), 20u);
    EXPECT_TRUE(Bundles().empty());
}

TEST_F(MoneyControllerTest, ASoldPieceDropsABundleThatSlidesOntoTheLowestFreeSlot) {
    money->SpawnMoney(0);
    money->SpawnMoney(4);
    const auto bundles = Bundles();
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[1]->moneyValue(), 100.0);
    EXPECT_EQ(bundles[1]->spawnNum(), 1);
    ExpectNear(bundles[0]->transform().position(), Vec3(-3.562f, 0.673f, -4.834f));
    // The slide has two halves of 12 frames: one unit along x first, then down into the slot. The
    // 11 and 1 frames below stop just before and just after its end at frame 24.
    Frames(12);
    ExpectNear(bundles[0]->transform().position(), Vec3(-2.562f, 0.673f, -4.834f));
    Frames(11);
    EXPECT_FALSE(Touchable(bundles[1]));
    Frames(1);
    ExpectNear(bundles[1]->transform().position(), Vec3(-1.6f, 0, -4.7f));
    EXPECT_TRUE(Touchable(bundles[0]));
    EXPECT_TRUE(Touchable(bundles[1]));
}

TEST_F(MoneyControllerTest, TheNinetyFirstBundleSharesAnOccupiedSlot) {
    // Ninety bundles fill slots 0 to 89, so the last one finds none free and has to share.
    for (int i = 0; i < 91; ++i)
        money->SpawnMoney(0);
    Seconds(0.5f);
    const auto bundles = Bundles();
    ASSERT_EQ(bundles.size(), 91u);
    Money* extra = bundles.back();
    Money* first = nullptr;
    for (Money* m : bundles) {
        if (m != extra && m->spawnNum() == extra->spawnNum()) first = m;
    }
    ASSERT_NE(first, nullptr);
    const int slot = extra->spawnNum();
    EXPECT_FALSE(money->isSellSlotFree(slot));
    // A slot is marked taken or free and does not count its bundles, so one pick-up frees it
    // although the extra bundle still lies there.
    first->GetMoney();
    EXPECT_TRUE(money->isSellSlotFree(slot));
    money->SpawnMoney(0);  // the freed slot is the lowest free one
    EXPECT_EQ(Bundles().back()->spawnNum(), slot);
    EXPECT_FALSE(money->isSellSlotFree(slot));
}

TEST_F(MoneyControllerTest, ACustomersPaymentOnAFullGemAreaPileIsLost) {
    // Thirty bundles are two full layers, slots 0 to 29, which is all this pile takes.
    for (int i = 0; i < 30; ++i)
        money->SpawnGemAreaMoney(1, Vec3(4, 0, 2));
    Seconds(1.0f);
    auto bundles = Bundles();
    ASSERT_EQ(bundles.size(), 30u);
    ExpectNear(bundles[29]->transform().position(), Vec3(7.1f, 0.13f, -4.8f));
    EXPECT_TRUE(Touchable(bundles[29]));
    // With no free slot the call makes no bundle at all, unlike the sale pile, which doubles up.
    money->SpawnGemAreaMoney(2, Vec3(4, 0, 2));
    EXPECT_EQ(Bundles().size(), 30u);
    bundles[7]->GetMoney();  // x > 0: a gem-area bundle
    EXPECT_TRUE(money->isGemAreaSlotFree(7));
    EXPECT_DOUBLE_EQ(dm->Gold, 3.0);
}

TEST_F(MoneyControllerTest, TheDoublePriceIsFixedWhenTheBundleIsMade) {
    struct Case {
        bool atSale, atPickUp;
        double gold;
    };
    // Price 2 is 10. The flag is turned over between sale and pick-up, so the gold shows which
    // moment counted: 20 when it was set at the sale, 10 when it was set later.
    for (const Case& c : {Case{true, false, 20.0}, Case{false, true, 10.0}}) {
        dm->Gold = 0;
        money->IsDoubleMoney = c.atSale;
        money->SpawnMoney(2);
        Money* m = Bundles().back();
        Seconds(0.4f);
        money->IsDoubleMoney = c.atPickUp;
        m->GetMoney();
        EXPECT_DOUBLE_EQ(dm->Gold, c.gold);
    }
}

TEST_F(MoneyControllerTest, WalkingOverTheBundlesEarnsGoldSavedASecondLater) {
    // Prices alternate 1 and 3 by slot number, and 21 bundles use up the pool's twenty and need
    // one more.
    for (int i = 0; i < 21; ++i)
        money->SpawnMoney(i % 2);  // the 21st is a new bundle
    EXPECT_EQ(money->pooledCount(), 0u);
    Seconds(0.4f);
    // Over the front row of both layers, slots 0-2 and 15-17: 1 + 3 + 1 + 3 + 1 + 3.
    player->transform().SetPosition(Vec3(-1.6f, 0, -4.3f));
    Frames(1);
    EXPECT_EQ(picker->bundles, 6);
    EXPECT_DOUBLE_EQ(dm->Gold, 12.0);
    EXPECT_EQ(money->pooledCount(), 6u);
    for (int i : {0, 1, 2, 15, 16, 17})
        EXPECT_TRUE(money->isSellSlotFree(i));
    EXPECT_FALSE(money->isSellSlotFree(3));
    // Reopening drops whatever has not been saved, which shows that the new gold is not yet stored
    // right after the pick-up.
    store.Reopen();
    EXPECT_NE(engine::PlayerPrefs::GetString("Gold", ""), "12");
    Frames(60);
    store.Reopen();
    EXPECT_EQ(engine::PlayerPrefs::GetString("Gold"), "12");
}

// Bundles come back out of the pool in the order they went in, while the pool wraps round
// and when it grows past its first twenty.
TEST_F(MoneyControllerTest, ThePoolHandsOutTheLongestPooledBundleFirst) {
    std::vector<Money*> taken;
    taken.reserve(25);
    for (int i = 0; i < 25; ++i)
        taken.push_back(money->GetMoney());  // the pool's twenty, then five new ones
    EXPECT_EQ(money->pooledCount(), 0u);
    for (int i = 0; i < 3; ++i)
        money->ReturnMoney(taken[static_cast<std::size_t>(i)]);
    EXPECT_EQ(money->GetMoney(), taken[0]);
    // taken[1] and taken[2] are still pooled, so these 22 make 24, more than the twenty the pool
    // began with.
    for (std::size_t i = 3; i < taken.size(); ++i)
        money->ReturnMoney(taken[i]);
    ASSERT_EQ(money->pooledCount(), 24u);
    // taken[0] is out already, so the order resumes at 1. A pool that lost its order while
    // wrapping or growing would fail at the index printed.
    for (std::size_t i = 1; i < taken.size(); ++i)
        EXPECT_EQ(money->GetMoney(), taken[i]) << i;
    EXPECT_EQ(money->pooledCount(), 0u);
}

}  // namespace
