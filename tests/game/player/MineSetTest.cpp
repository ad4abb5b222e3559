/*
 * Builds six-block veins in the fixture's small world, hits them through AttackMine and checks
 * what the hit leaves behind: block hit points, thrown pieces, tweens, counters, saved progress
 * and whatever stood on the top block. Blocks are indexed from the bottom, so mines()[0] is the
 * first to break and mines().back() carries the items, miners and the gem. The effects of a hit on
 * blocks, pieces and counters are read at once, while flights, drops and punches need Frames or
 * Seconds to step the world at 60 frames a second.
 */
#include "game/player/MineSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AIPlayer.h"
#include "game/collectibles/Bone.h"
#include "game/collectibles/BoneCase.h"
#include "game/collectibles/BoneManager.h"
#include "game/economy/Define.h"
#include "game/economy/PrefText.h"
#include "game/flow/MineActiveManager.h"
#include "game/player/FreeItem.h"
#include "game/player/Mine.h"
#include "game/player/MinePiece.h"
#include "game/player/PlayerController.h"
#include "tests/game/player/MiningFixture.h"

using engine::Vec3;
using mining::MiningTest;

namespace {

// A free item that only notes when it acts.
class NotingItem : public FreeItem {
public:
    // The height is stored rather than a plain count, so one entry of 0 proves both that the item
    // acted once and that it had reached the ground by then.
    void ActiveItem() override { acts.push_back(transform().position().y); }
    std::vector<float> acts;
};

// The levels come in block order, bottom first, so back() is the level of the top block.
std::vector<int> Levels(const MineSet* set) {
    std::vector<int> out;
    for (const Mine* m : set->mines())
        out.push_back(m->Level());
    return out;
}

// InitMine also gives each block the hit points of its new level, so this must run before the
// attack. Blocks past the end of a shorter list keep the level they drew.
void SetLevels(MineSet* set, const std::vector<int>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i)
        set->mines()[i]->InitMine(levels[i]);
}

class MineSetTest : public MiningTest {
protected:
    void SetUp() override {
        MiningTest::SetUp();
        // One step lets the managers start before a test builds its vein. The total is set after
        // it and stays above the number of veins a test mines out.
        Frames(1);
        gm->TotalMineSetCount = 10;
    }
};

TEST_F(MineSetTest, TierZeroBlocksAreLevelZeroWithTheStageColour) {
    MineSet* set = MakeVein(Vec3(3, 0, 0));
    EXPECT_EQ(Levels(set), std::vector<int>(6, 0));
    for (const Mine* m : set->mines()) {
        EXPECT_EQ(m->HP, 10);
        // The fixture names its materials "ore <colour set>.<level>", so "ore 0.0" means the first
        // colour set at level 0.
        EXPECT_EQ(m->GetComponent<engine::MeshRenderer>()->sharedMaterial->name, "ore 0.0");
    }
    EXPECT_EQ(set->gameObject().layer, MineSet::kMineLayer);
}

TEST_F(MineSetTest, ShuffledTiersKeepTheirHighestLevelOnTop) {
    std::set<int> diamondIndices;
    for (int tier = 1; tier <= 8; ++tier) {
        const auto& row = Define::MineTierTable[static_cast<std::size_t>(tier)];
        // Levels and diamond index are drawn at random, so one vein proves little. Eight tiers of
        // twelve rounds give 96 draws, and the fixture's fixed seed makes them the same draws in
        // each run.
        for (int round = 0; round < 12; ++round) {
            MineSet* set = MakeVein(Vec3(3, 0, 0), tier);
            const std::vector<int> levels = Levels(set);
            // The row's last entry is its highest level. The shuffle may move the others, but the
            // top block has to keep this one.
            EXPECT_EQ(levels.back(), row.back()) << "tier " << tier;
            for (int i = 0; i < 6; ++i) {
                EXPECT_NE(std::find(row.begin(), row.end(), levels[i]), row.end());
                EXPECT_EQ(set->mines()[i]->HP, Define::MineHP[levels[i]]);
                EXPECT_EQ(
                    set->mines()[i]->GetComponent<engine::MeshRenderer>()->sharedMaterial->name,
                    "ore 0." + std::to_string(levels[i]));
            }
            diamondIndices.insert(set->diaCount());
            world->Destroy(&set->gameObject());
        }
    }
    // From -2 to 5 there are exactly eight integers, so the two ends together with a size of 8
    // prove that every value between them was drawn. A negative index matches no block, which
    // leaves such a vein without a diamond.
    EXPECT_EQ(*diamondIndices.begin(), -2);
    EXPECT_EQ(*diamondIndices.rbegin(), 5);
    EXPECT_EQ(diamondIndices.size(), 8u);
}

TEST_F(MineSetTest, ASetSwitchedOnAgainDrawsItsLevelsAfresh) {
    MineSet* set = MakeVein(Vec3(3, 0, 0), 4);  // 1 1 2 2 3 3: no level 0 left to draw
    // Switching the set off and on has to draw levels again without disturbing the rule for the
    // top block, which is still the 3 that ends this tier's row.
    set->gameObject().SetActive(false);
    set->gameObject().SetActive(true);
    EXPECT_EQ(Levels(set).back(), 3);
}

TEST_F(MineSetTest, DamageEatsThroughBlocksFromTheBottomAndCarriesOver) {
    struct Case {
        std::vector<int> levels;
        int damage;
        bool ending;
        int destroyed;
        int hpLeft;  // of the lowest remaining block
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 10, false, 1, 10},  // exactly the block's hit points
        {{0, 0, 0, 0, 0, 0}, 25, false, 2, 5},   {{1, 1, 1, 1, 1, 1}, 10, false, 0, 30},
        {{1, 1, 1, 1, 1, 1}, 100, false, 2, 20},  // the power pickaxe: 40 + 40, 20 into the third
        {{6, 6, 6, 6, 6, 6}, 9999, true, 1, 10},  // the ending set loses one block per hit
    };
    for (const Case& c : cases) {
        MineSet* set = MakeVein(Vec3(3, 0, 0), 0, c.ending);
        // Levels are forced after the build because a new vein has already drawn its own. In the
        // 25 damage case, three blocks of 10 lose 10, 10 and 5, which leaves two destroyed and 5
        // on the third.
        SetLevels(set, c.levels);
        set->AttackMine(c.damage, Vec3(1, 0, 0));
        EXPECT_EQ(set->mineCount(), c.destroyed) << c.damage;
        // The number of destroyed blocks is also the index of the lowest one left. In the ending
        // case the rest of the 9999 is dropped, so block 1 still has its full 10.
        EXPECT_EQ(set->mines()[static_cast<std::size_t>(c.destroyed)]->HP, c.hpLeft) << c.damage;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(set->mines()[i]->gameObject().activeSelf(), i >= c.destroyed);
        world->Destroy(&set->gameObject());
    }
    // The four regular cases throw 1 + 2 + 0 + 2 = 5 pieces. Pieces hang under the ore flow and
    // not under their vein, so they outlive the Destroy at the end of each round, and no frame has
    // run in which one could be picked up.
    EXPECT_TRUE(LoosePieces().size() == 5u) << "the ending set throws no ore";
}

TEST_F(MineSetTest, EachDestroyedBlockThrowsItsPieceJustPastTheAttacker) {
    MineSet* set = MakeVein(Vec3(3, 0, 0));
    SetLevels(set, {2, 0, 4, 0, 0, 0});
    // Index -1 matches no block, which keeps a random diamond out of the IsDiaPiece check below.
    set->SetDiaCount(-1);
    const Vec3 attacker(1, 0, 0);
    set->AttackMine(160, attacker);  // 140 + 10 + 10 of the third block's 360
    const auto pieces = LoosePieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->Level(), 2);
    EXPECT_EQ(pieces[1]->Level(), 0);
    EXPECT_EQ(pieces[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial->name, "ore 0.2");
    // The landing spot is tested after the flight: 1.2 times the way from the vein to the
    // attacker, with a random offset of up to 0.5 on x and z but none on y.
    Seconds(0.8f);
    for (MinePiece* p : pieces) {
        const Vec3 at = p->transform().position();
        EXPECT_NEAR(at.x, 3 + (1 - 3) * 1.2f, 0.5f + 1e-4f);  // 0.6 ± 0.5
        EXPECT_NEAR(at.z, 0.0f, 0.5f + 1e-4f);
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        EXPECT_FALSE(p->IsDiaPiece);
    }
}

TEST_F(MineSetTest, OnlyTheAvatarsHitOnTheDiamondBlockMakesADiamondPiece) {
    for (bool isAI : {false, true}) {
        MineSet* set = MakeVein(Vec3(3, 0, 0));
        set->SetDiaCount(3);
        // Four level-0 blocks of 10 use up the 40 exactly, so the diamond block at index 3 is the
        // last to break.
        set->AttackMine(40, Vec3(1, 0, 0), isAI);  // blocks 0..3
        const auto pieces = LoosePieces();
        ASSERT_EQ(pieces.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pieces[i]->IsDiaPiece, i == 3 && !isAI) << "block " << i << " ai " << isAI;
        // The pieces do not go away with the vein. Without this reset the second round would find
        // eight instead of four.
        items->ResetMinePiece();
        world->Destroy(&set->gameObject());
    }
}

TEST_F(MineSetTest, AHitPunchesTheSetAndTheRestSettles) {
    MineSet* set = MakeVein(Vec3(3, 0, 0));
    set->gameObject().SetActive(false);
    // The scale is changed while the set is off, so it comes on at 2 already. The peak of 2.2 then
    // shows that the punch is a tenth of the set's own scale and not a fixed size.
    set->transform().SetLocalScale(Vec3(2.0f));
    set->gameObject().SetActive(true);
    set->AttackMine(20, Vec3(1, 0, 0));
    Frames(6);  // 0.1 s: fully out
    EXPECT_NEAR(set->transform().localScale().x, 2.2f, 1e-4f);
    // This hit lands at the peak of the first punch. Were 2.2 taken as the new base, the next peak
    // would be 2.42 and the set would stay too large. The single point of damage breaks no block,
    // so blocks 2 to 5 remain.
    set->AttackMine(1, Vec3(1, 0, 0));  // a hit during the punch starts over from the start
    Frames(6);
    EXPECT_NEAR(set->transform().localScale().x, 2.2f, 1e-4f);
    Frames(6);
    EXPECT_NEAR(set->transform().localScale().x, 2.0f, 1e-4f);
    Frames(12);  // the settling of the second hit has ended too: blocks from y 0 up
    for (int i = 2; i < 6; ++i)
        EXPECT_NEAR(set->mines()[i]->transform().localPosition().y, 0.4f * (i - 2), 1e-4f);
}

TEST_F(MineSetTest, AMinedOutSetCountsIsSavedMayLeaveARewardAndSwitchesOff) {
    struct Case {
        bool isAI, bone;
        int rewardChecks;  // the avatar's hit on a regular vein counts toward a pick-up
    };
    const Case cases[] = {
        {false, false, 1},
        {true, false, 0},  // an AI miner or a TNT blast
        {false, true, 0},  // a bone cover frees its bone instead
    };
    // The stage's layout saves what is mined, the bone under the cover registers with the
    // bone manager, which has one case to fill.
    res->AIPlayerPrefab.clear();
    std::vector<MineSet*> sets;
    for (const Case& c : cases)
        sets.push_back(MakeVein(Vec3(3, 0, 0), 0, false, c.bone));
    // Added once the three veins exist under the container, so the saved indices 0, 1 and 2 follow
    // the order in which they were made.
    veins->AddComponent<MineActiveManager>();
    auto* bones = world->CreateGameObject("BoneManager")->AddComponent<BoneManager>();
    bones->BoneCaseSet = world->CreateGameObject("BoneCases");
    world->CreateGameObject("Case0", &bones->BoneCaseSet->transform())->AddComponent<BoneCase>();
    engine::GameObject* boneObject = world->CreateGameObject("Bone");
    auto* bone = boneObject->AddComponent<Bone>();
    world->CreateGameObject("Fossil", &boneObject->transform());
    // The bone is covered by the six blocks of the third vein alone, so it must stay unfreed while
    // the first two are mined out.
    for (Mine* m : sets[2]->mines())
        bone->_coverMines.emplace_back(&m->gameObject());
    RewardManager* rewards = AddRewardManager();
    Frames(2);
    // Both counters are set after the start-up frames, so the loop counts up from a known 0.
    gm->TotalMineSetCount = 10;
    gm->CurrentMineSetCount = 0;

    int mined = 0;
    std::vector<int> saved;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const Case& c = cases[i];
        MineSet* set = sets[i];
        const int checks = rewards->spawnCheckCount();
        set->AttackMine(9999, Vec3(1, 0, 0), c.isAI);
        saved.push_back(static_cast<int>(i));
        // The saved list grows with each vein: index 0, then 0 and 1, then 0, 1 and 2.
        EXPECT_EQ(engine::PlayerPrefs::GetString("MineActive"), PrefText::Join(saved)) << i;
        EXPECT_EQ(rewards->spawnCheckCount(), checks + c.rewardChecks) << i;
        EXPECT_EQ(bone->isFreed(), c.bone) << i;
        EXPECT_EQ(gm->CurrentMineSetCount, ++mined);
        EXPECT_FALSE(set->gameObject().activeSelf());
        set->AttackMine(9999, Vec3(1, 0, 0), c.isAI);  // a late swing at a mined-out set
        EXPECT_EQ(gm->CurrentMineSetCount, mined);
        EXPECT_EQ(rewards->spawnCheckCount(), checks + c.rewardChecks) << i;
    }
    // Three veins of six blocks each give 18 pieces, so the late swings threw none.
    EXPECT_EQ(LoosePieces().size(), 18u);
}

TEST_F(MineSetTest, AFreeItemOnTopDropsToTheGroundThenActs) {
    MineSet* set = MakeVein(Vec3(3, 0, 0));
    engine::GameObject* go = world->CreateGameObject("Item", &Top(set));
    go->transform().SetLocalPosition(Vec3(0, 0.4f, 0));
    auto* item = go->AddComponent<NotingItem>();
    set->AttackMine(9999, Vec3(1, 0, 0));
    // The mined-out set switches off with its children, so the item has to move to the stage first
    // or it would vanish with the block.
    EXPECT_EQ(go->transform().parent(), &stage->transform());
    EXPECT_TRUE(go->activeInHierarchy());
    // The drop takes 0.3 s, which is 18 frames: after 17 the item must not have acted yet.
    Frames(17);
    EXPECT_TRUE(item->acts.empty());
    Frames(1);  // 0.3 s
    EXPECT_EQ(item->acts, std::vector<float>{0.0f});
}

TEST_F(MineSetTest, AIMinersOnTopAreReleasedWhenTheyLand) {
    MineSet* set = MakeVein(Vec3(3, 0, 0));
    std::vector<AIPlayer*> miners;
    for (const char* name : {"AI a", "AI b"}) {
        engine::GameObject* go = world->CreateGameObject(name, &Top(set));
        go->transform().SetLocalPosition(Vec3(0, 0.4f, 0));
        miners.push_back(go->AddComponent<AIPlayer>());
    }
    set->AttackMine(9999, Vec3(1, 0, 0));
    // The miners leave the block at once, but they become active and join the game's list only
    // after the fall.
    EXPECT_EQ(Top(set).childCount(), 0);
    EXPECT_FALSE(miners[0]->isActive());
    Seconds(0.3f);
    ASSERT_EQ(gm->aiList().size(), 2u);
    for (std::size_t i = 0; i < miners.size(); ++i) {
        EXPECT_TRUE(miners[i]->isActive()) << i;
        EXPECT_EQ(gm->aiList()[i].get(), miners[i]) << "released in child order";
        EXPECT_FLOAT_EQ(miners[i]->transform().position().y, 0.0f) << i;
    }
}

TEST_F(MineSetTest, TheEndingSetEmptiesTheBagAndItsGemRidesOntoTheAvatar) {
    auto* controller =
        world->CreateGameObject("PlayerController")->AddComponent<PlayerController>();
    RewardManager* rewards = AddRewardManager();
    player->transform().SetPosition(Vec3(0, 0, 20));
    MineSet* set = MakeVein(Vec3(0, 0, 22), 9, true);
    engine::GameObject* gem = world->CreateGameObject("EndingGem", &Top(set));
    gem->transform().SetLocalScale(Vec3(0.2f));
    // The ending set loses one block per hit whatever the damage, so six blocks need six hits.
    for (int hit = 0; hit < 6; ++hit)
        set->AttackMine(9999, player->transform().position());
    EXPECT_TRUE(controller->IsTouchStop) << "the bag is emptied without pay";
    EXPECT_EQ(rewards->spawnCheckCount(), 0) << "no reward pick-up";
    EXPECT_TRUE(LoosePieces().empty());
    EXPECT_EQ(gem->transform().parent(), &player->transform());
    EXPECT_FALSE(set->gameObject().activeSelf());
    EXPECT_TRUE(gem->activeInHierarchy());
    // The gem's ride takes 60 frames. The stage number must still be 0 after 59, which ties the
    // clearing to the landing and not to the last hit.
    Frames(59);
    EXPECT_EQ(dm->StageNum(), 0);
    Frames(1);
    EXPECT_EQ(dm->StageNum(), 1) << "the gem has landed: the stage is cleared";
    // The gem is now a child of the avatar, so this is its resting place relative to the avatar,
    // and its scale has grown from 0.2 to 1.
    EXPECT_EQ(gem->transform().localPosition(), Vec3(0, 0.5f, -0.5f));
    EXPECT_NEAR(gem->transform().localScale().x, 1.0f, 1e-4f);
}

}  // namespace
