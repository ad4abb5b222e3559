#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/economy/Define.h"
#include "tests/game/characters/CharactersFixture.h"

namespace {

using engine::Vec3;

class AIPlayerTest : public CharactersTest {
protected:
    // Frames stepped until `done` holds, at most `limit`; the frames taken, or -1.
    template <class F>
    int StepUntil(F done, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return f;
            Frames(1);
        }
        return done() ? limit : -1;
    }
    // The player mines `set` out from where the stand-in avatar stands.
    void MineOut(MineSet* set) { set->AttackMine(9999, player->transform().position()); }
    static float FlatDistance(const engine::Component& a, const engine::Component& b) {
        Vec3 d = a.transform().position() - b.transform().position();
        d.y = 0;
        return glm::length(d);
    }
};

TEST_F(AIPlayerTest, AFreedMinerWalksToTheNearestVeinAndMinesItWithAIBlowsThenMovesOn) {
    MineSet* home = MakeVein(Vec3(0, 0, 6));
    MineSet* nearest = MakeVein(Vec3(3, 0, 6));
    MineSet* next = MakeVein(Vec3(-5, 0, 6));
    MakeVein(Vec3(0, 0, 20));
    AIPlayer* ai = BuryAI(home);
    Frames(1);
    home->SetDiaCount(-1);
    nearest->SetDiaCount(0);  // a player's blow would make its first piece a diamond piece

    // Buried: nothing on, nothing registered, nowhere to go.
    Seconds(1.0f);
    EXPECT_FALSE(ai->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(ai->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(gm->aiList().empty());
    EXPECT_EQ(ai->transform().parent(), &Top(home));

    MineOut(home);
    EXPECT_EQ(Rewards(), 1);  // the player's vein may give its reward pick-up
    Seconds(0.3f);
    EXPECT_NEAR(ai->transform().position().y, 0.0f, 1e-5f);
    EXPECT_TRUE(ai->isActive());
    EXPECT_TRUE(ai->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_TRUE(ai->GetComponent<engine::CapsuleCollider>()->enabled());
    ASSERT_EQ(gm->aiList().size(), 1u);
    EXPECT_EQ(gm->aiList()[0].get(), ai);
    EXPECT_EQ(ai->targetMineSet(), &nearest->gameObject());
    EXPECT_EQ(StateOf(*ai), "Walk");

    // 1.5 units at 3 units a second, facing the vein.
    const int walked = StepUntil([&] { return StateOf(*ai) == "Attack"; }, 120);
    EXPECT_NEAR(walked / 60.0f, 0.5f, 2.0f / 60.0f);
    EXPECT_LE(FlatDistance(*ai, *nearest), AIPlayer::kAttackDistance);
    EXPECT_GT(ai->transform().forward().x, 0.99f);
    EXPECT_TRUE(ai->pickaxeTrail()->activeSelf());

    // The first blow takes the controller's AI damage off the bottom block.
    const int hp = nearest->mines()[0]->HP;
    ASSERT_GE(StepUntil([&] { return nearest->mines()[0]->HP != hp; }, 120), 0);
    EXPECT_EQ(nearest->mines()[0]->HP, hp - controller->AIDamage());

    ASSERT_GE(StepUntil([&] { return !nearest->gameObject().activeSelf(); }, 60 * 30), 0);
    const auto pieces = LoosePieces();
    EXPECT_EQ(pieces.size(), 12u);  // the player's six and the miner's six
    for (MinePiece* piece : pieces)
        EXPECT_FALSE(piece->IsDiaPiece);
    EXPECT_EQ(Rewards(), 1);  // an AI miner's vein gives none
    EXPECT_FALSE(ai->pickaxeTrail()->activeSelf());
    EXPECT_EQ(ai->targetMineSet(), &next->gameObject());
    EXPECT_EQ(StateOf(*ai), "Walk");
    ASSERT_GE(StepUntil([&] { return StateOf(*ai) == "Attack"; }, 60 * 5), 0);
    EXPECT_LE(FlatDistance(*ai, *next), AIPlayer::kAttackDistance);
}

TEST_F(AIPlayerTest, AMinerFreedBesideAVeinHacksAtOnceAndLeavesItWhenThePlayerMinesItFirst) {
    MineSet* home = MakeVein(Vec3(0, 0, 6));
    MineSet* beside = MakeVein(Vec3(1.2f, 0, 6));
    MineSet* next = MakeVein(Vec3(-4, 0, 6));
    MakeVein(Vec3(6, 0, 6));
    AIPlayer* ai = BuryAI(home);
    Frames(1);
    MineOut(home);
    Seconds(0.3f);
    EXPECT_EQ(ai->targetMineSet(), &beside->gameObject());
    EXPECT_LE(StepUntil([&] { return StateOf(*ai) == "Attack"; }, 60), 1);

    // The player takes it before the miner's next blow: that blow drops it and the miner
    // walks off to the next nearest vein.
    ASSERT_GE(StepUntil([&] { return beside->mines()[0]->HP != Define::MineHP[0]; }, 120), 0);
    MineOut(beside);
    EXPECT_EQ(ai->targetMineSet(), &beside->gameObject());
    ASSERT_GE(StepUntil([&] { return ai->targetMineSet() != &beside->gameObject(); }, 120), 0);
    EXPECT_EQ(ai->targetMineSet(), &next->gameObject());
    EXPECT_EQ(ai->mineListCount(), 1u);
    EXPECT_EQ(StateOf(*ai), "Walk");
    ASSERT_GE(StepUntil([&] { return StateOf(*ai) == "Attack"; }, 60 * 5), 0);
    EXPECT_LE(FlatDistance(*ai, *next), AIPlayer::kAttackDistance);
}

TEST_F(AIPlayerTest, AMinerWithNoVeinWithinNinetyNineUnitsIdlesWhereItLanded) {
    MineSet* home = MakeVein(Vec3(0, 0, 6));
    MineSet* far = MakeVein(Vec3(0, 0, 6 + 100));
    AIPlayer* ai = BuryAI(home);
    Frames(1);
    MineOut(home);
    Seconds(0.3f);
    const Vec3 landed = ai->transform().position();
    EXPECT_EQ(StateOf(*ai), "Idle");
    EXPECT_FALSE(ai->isMove());
    EXPECT_EQ(ai->targetMineSet(), nullptr);
    Seconds(3.0f);
    EXPECT_EQ(ai->transform().position(), landed);
    EXPECT_EQ(StateOf(*ai), "Idle");
    EXPECT_TRUE(far->gameObject().activeSelf());
    EXPECT_EQ(far->mineCount(), 0);
}

TEST_F(AIPlayerTest, AMinerLeavesTheEndingVeinToThePlayer) {
    MineSet* home = MakeVein(Vec3(0, 0, 6));
    MineSet* ending = MakeVein(Vec3(1.2f, 0, 6), 9, true);
    MineSet* other = MakeVein(Vec3(-6, 0, 6));
    AIPlayer* ai = BuryAI(home);
    Frames(1);
    MineOut(home);
    Seconds(0.3f);
    // The ending vein stands right beside it; the miner walks past it to the regular one.
    EXPECT_EQ(ai->targetMineSet(), &other->gameObject());
    MineOut(other);
    ASSERT_GE(StepUntil([&] { return StateOf(*ai) == "Idle"; }, 60 * 5), 0);
    EXPECT_NE(ai->targetMineSet(), &ending->gameObject());
    Seconds(3.0f);
    EXPECT_TRUE(ending->gameObject().activeSelf());
    EXPECT_EQ(ending->mineCount(), 0);
}

TEST_F(AIPlayerTest, ResettingTheStagesAIRemovesEveryFreedMiner) {
    MineSet* a = MakeVein(Vec3(0, 0, 6));
    MineSet* b = MakeVein(Vec3(-6, 0, 6));
    MakeVein(Vec3(3, 0, 6));
    MakeVein(Vec3(-9, 0, 6));
    engine::Ref<AIPlayer> first(BuryAI(a));
    engine::Ref<AIPlayer> second(BuryAI(b));
    Frames(1);
    MineOut(a);
    MineOut(b);
    Seconds(0.5f);
    ASSERT_EQ(gm->aiList().size(), 2u);
    gm->ResetAI();
    EXPECT_TRUE(gm->aiList().empty());
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    Seconds(1.0f);  // nothing left running touches them
}

}  // namespace
