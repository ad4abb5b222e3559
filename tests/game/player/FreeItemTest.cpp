/*
 * Runs the free items in a mining world with an avatar and a reward manager: the two pickaxes
 * chase the avatar and switch on its effect, while the TNT swells on a fuse and mines out the
 * veins around it. An item is started either by calling ActiveItem or by mining out the vein it
 * sits on. The tests then step whole frames and compare positions, vein counts and effects with
 * values worked out from the frame count. Items destroy themselves when done, so their end is
 * watched through an engine Ref.
 */
#include "game/player/FreeItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/player/PowerPickaxe.h"
#include "game/player/SpeedPickaxe.h"
#include "game/player/TNT.h"
#include "tests/game/player/MiningFixture.h"

using engine::Vec3;
using mining::MiningTest;

namespace {

class FreeItemTest : public MiningTest {
protected:
    void SetUp() override {
        MiningTest::SetUp();
        avatar = AddAvatar();
        rewards = AddRewardManager();
        Frames(1);
        // Ten is more than the veins mined out in any test here (three at the most), so the mined
        // count stays below the stage's total.
        gm->TotalMineSetCount = 10;
    }
    // The pickaxe effects the avatar shows, power first.
    std::vector<FreeItemType> Effects() const {
        std::vector<FreeItemType> on;
        if (avatar->pickaxeEffect(0)->activeSelf()) on.push_back(FreeItemType::PowerPickaxe);
        if (avatar->pickaxeEffect(1)->activeSelf()) on.push_back(FreeItemType::SpeedPickaxe);
        return on;
    }
    bool EffectOn(FreeItemType type) const {
        const auto on = Effects();
        return std::find(on.begin(), on.end(), type) != on.end();
    }
    int Rewards() const { return rewards->spawnCheckCount(); }
    // An item object with three children, as the item models have.
    template <class T>
    T* MakeItem(Vec3 pos, engine::Transform* parent = nullptr) {
        // The scope holds back waking until the three parts and the item component are in place,
        // so the item wakes with its children.
        engine::World::BuildScope scope(*world);
        engine::GameObject* go = world->CreateGameObject("Item", parent);
        go->transform().SetPosition(pos);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* c =
                world->CreateGameObject("Part" + std::to_string(i), &go->transform());
            // Part0 starts hidden and the other two shown, so a test can see ActiveItem switch
            // them: a pickaxe hides child 2, the TNT shows child 0.
            c->SetActive(i != 0);
        }
        return go->AddComponent<T>();
    }
    Player* avatar = nullptr;
    RewardManager* rewards = nullptr;
};

TEST_F(FreeItemTest, APickaxeFliesIntoTheAvatarAndGivesItsEffect) {
    for (FreeItemType type : {FreeItemType::PowerPickaxe, FreeItemType::SpeedPickaxe}) {
        // The round before left the avatar at x = -1, so it is put back for the second pickaxe.
        player->transform().SetPosition(Vec3(0, 0, 0));
        // The two pickaxe pointers have no common type of their own; casting one to the base lets
        // the conditional convert the other.
        FreeItem* item = type == FreeItemType::PowerPickaxe
                             ? static_cast<FreeItem*>(MakeItem<PowerPickaxe>(Vec3(3.25f, 0, 0)))
                             : MakeItem<SpeedPickaxe>(Vec3(3.25f, 0, 0));
        engine::Ref<engine::GameObject> go(&item->gameObject());
        item->ActiveItem();
        EXPECT_EQ(item->MyType(), type);
        EXPECT_FALSE(go->transform().GetChild(2)->gameObject().activeSelf());
        // The avatar walks away; the item follows at 12 units per second, 0.2 a frame.
        player->transform().SetPosition(Vec3(-1, 0, 0));
        Frames(19);
        EXPECT_FALSE(EffectOn(type));
        // The item has made 20 steps by now: 3.25 - 20 * 0.2 = -0.75, which is 0.25 short of the
        // avatar. The next step leaves 0.05, near enough to give the effect.
        EXPECT_NEAR(go->transform().position().x, -0.75f, 1e-4f);
        Frames(1);
        EXPECT_TRUE(EffectOn(type));
        Frames(1);
        EXPECT_FALSE(go);
    }
}

TEST_F(FreeItemTest, TNTSwellsThenMinesOutEveryVeinInReach) {
    player->transform().SetPosition(Vec3(0, 0, -5));
    // These veins stand 1.5 units from the blast and the far one 3.5, so the reach is tested from
    // both sides without fixing its exact value.
    MineSet* near[] = {MakeVein(Vec3(1.5f, 0, 0), 1), MakeVein(Vec3(-1.5f, 0, 0), 2),
                       MakeVein(Vec3(0, 0, 1.5f))};
    for (MineSet* s : near)
        s->SetDiaCount(0);
    MineSet* far = MakeVein(Vec3(0, 0, 3.5f));
    TNT* tnt = MakeItem<TNT>(Vec3(0, 0, 0));
    engine::Ref<engine::GameObject> go(&tnt->gameObject());
    tnt->ActiveItem();
    EXPECT_EQ(tnt->MyType(), FreeItemType::TNT);
    EXPECT_TRUE(go->transform().GetChild(0)->gameObject().activeSelf());
    // One frame short of the fuse, which is 1.4 s * 60 = 84 frames: no block has been mined yet.
    Frames(83);
    EXPECT_EQ(near[0]->mineCount(), 0);
    EXPECT_LT(go->transform().localScale().x, 2.0f);
    Frames(1);  // 1.4 s
    EXPECT_FALSE(go);
    for (MineSet* s : near) {
        EXPECT_EQ(s->mineCount(), 6);
        EXPECT_FALSE(s->gameObject().activeSelf());
    }
    EXPECT_EQ(far->mineCount(), 0);
    EXPECT_EQ(gm->CurrentMineSetCount, 3);
    EXPECT_EQ(Rewards(), 0);
    const auto pieces = LoosePieces();
    // Three veins of six blocks drop one piece for each block.
    EXPECT_EQ(pieces.size(), 18u);
    for (MinePiece* p : pieces)
        EXPECT_FALSE(p->IsDiaPiece);
}

TEST_F(FreeItemTest, TNTWithNoVeinInReachJustVanishes) {
    MineSet* far = MakeVein(Vec3(0, 0, 3.5f));
    TNT* tnt = MakeItem<TNT>(Vec3(0, 0, 0));
    engine::Ref<engine::GameObject> go(&tnt->gameObject());
    tnt->ActiveItem();
    Frames(20);
    // The rise is eased out over the 84 frames and is fastest at the start: after 20 frames it is
    // 1 - (64/84)^2, about 0.42 of a unit.
    EXPECT_NEAR(go->transform().position().y, 1.0f - (1 - 20 / 84.0f) * (1 - 20 / 84.0f), 1e-3f);
    Frames(64);
    EXPECT_FALSE(go);
    EXPECT_EQ(far->mineCount(), 0);
    EXPECT_TRUE(LoosePieces().empty());
}

TEST_F(FreeItemTest, ATNTOnAVeinBlastsItsNeighbourWhoseItemActsInTurn) {
    player->transform().SetPosition(Vec3(0, 0, -5));
    MineSet* first = MakeVein(Vec3(0, 0, 0));
    engine::Ref<TNT> tnt(MakeItem<TNT>(Vec3(0, 2.4f, 0), &Top(first)));
    MineSet* second = MakeVein(Vec3(1.2f, 0, 0));
    MakeItem<PowerPickaxe>(Vec3(1.2f, 2.4f, 0), &Top(second));
    // A hit of 9999 mines out the whole vein at once, which sets the TNT on its top block going.
    first->AttackMine(9999, player->transform().position());
    EXPECT_EQ(Rewards(), 1);
    Seconds(0.3f + 1.4f);  // the drop, then the fuse
    EXPECT_FALSE(tnt);
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(Rewards(), 1);  // the blast is not the avatar's hit
    // The second vein has only just gone, so its pickaxe has not reached the avatar yet.
    EXPECT_TRUE(Effects().empty());
    // Enough for the pickaxe's 0.3 s drop and its flight of between 5 and 6 units, which takes
    // about half a second at 12 units per second.
    Seconds(1.0f);
    EXPECT_EQ(Effects(), std::vector<FreeItemType>{FreeItemType::PowerPickaxe});
}

}  // namespace
