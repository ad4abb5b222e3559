/*
 * Checks the characters in the full game scene, started from a save on stage 1. The fixture writes
 * the save, builds the scene and steps it, and the tests then watch what the scene does by itself:
 * a first customer already walking, and an AI miner that waits on a vein until a blow frees it and
 * then mines another.
 */
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/store/PlayerPrefs.h"
#include "game/characters/AIPlayer.h"
#include "game/characters/Customer.h"
#include "game/characters/CustomerManager.h"
#include "game/flow/GameManager.h"
#include "game/player/Mine.h"
#include "game/player/MineSet.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

class CharactersSceneTest : public GameSceneTest {
protected:
    // A save in the middle of the game: stage 1, the tutorial done.
    void BuildAtStageOne() {
        // The save has to be in the store before Build, so that the scene's objects find it when
        // they start.
        engine::PlayerPrefs::SetInt("Guide", 1);
        engine::PlayerPrefs::SetInt("StageNumber", 1);
        Build();
        Step(2);
    }
    std::vector<AIPlayer*> AIMiners() const {
        std::vector<AIPlayer*> out;
        // A buried miner hangs below a vein's block and is no root object, so the search goes down
        // from each root.
        for (engine::GameObject* root : world->Roots()) {
            for (AIPlayer* ai : root->GetComponentsInChildren<AIPlayer>(true))
                out.push_back(ai);
        }
        return out;
    }
    // Needs an Animator on the same object as the component.
    static std::string StateOf(const engine::Component& c) {
        return std::string(c.GetComponent<engine::Animator>()->currentState());
    }
};

TEST_F(CharactersSceneTest, FromStageOneOnTheFirstCustomerComesAtStart) {
    BuildAtStageOne();
    Customer* first = CustomerManager::instance->customer(0);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(StateOf(*first), "Walk");
    EXPECT_EQ(CustomerManager::instance->moveList().size(), 1u);
    for (int i = 1; i < CustomerManager::kCustomerCount; ++i)
        EXPECT_FALSE(CustomerManager::instance->customer(i)->gameObject().activeSelf());
}

TEST_F(CharactersSceneTest, TheStagesAIMinerIsBuriedOnAVeinAndOnceFreedMinesOnTheNavMesh) {
    BuildAtStageOne();
    const std::vector<AIPlayer*> miners = AIMiners();
    ASSERT_EQ(miners.size(), 1u);
    AIPlayer* ai = miners[0];
    engine::Transform* top = ai->transform().parent();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->gameObject().GetComponent<Mine>(), nullptr);
    auto* home = top->parent()->gameObject().GetComponent<MineSet>();
    ASSERT_NE(home, nullptr);
    // The blocks are listed from the bottom up, so the last one is the top block the miner lies
    // on.
    EXPECT_EQ(top, &home->mines().back()->transform());
    EXPECT_FALSE(ai->GetComponent<engine::NavMeshAgent>()->enabled());

    // The damage is far above what the vein holds, so one blow clears it. The wait after it gives
    // the miner time to land and choose a target.
    home->AttackMine(9999, MinerPos());
    Seconds(0.35f);
    EXPECT_TRUE(ai->isActive());
    ASSERT_NE(ai->targetMineSet(), nullptr);
    auto* target = ai->targetMineSet()->GetComponent<MineSet>();
    ASSERT_TRUE(StepUntil([&] { return StateOf(*ai) == "Attack"; }, 60 * 10));
    // The test strikes only the home vein, so blocks counted on the target are put down to the
    // miner. The limits of 10 and 30 seconds leave room for the walk and for several blows.
    ASSERT_TRUE(StepUntil([&] { return target->mineCount() > 0; }, 60 * 30));
    EXPECT_EQ(GameManager::instance->aiList().size(), 1u);
}

}  // namespace
