// A miner that stands still while it mines: every piece its swings throw lands within the
// reach of its pick-up trigger and flies into the bag, without a step.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/ItemController.h"
#include "game/player/MinePiece.h"
#include "game/player/MineSet.h"
#include "game/player/PlayerController.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

std::vector<MineSet*> FrontRowVeins(engine::World& world) {
    std::vector<MineSet*> out;
    engine::GameObject* ending = world.Find("EndingSet");
    if (!ending || !ending->transform().parent()) return out;
    for (engine::Transform* c : ending->transform().parent()->children()) {
        auto* set = c->gameObject().GetComponent<MineSet>();
        if (set && !set->IsEndingSet && std::abs(c->position().z - 1.5f) < 0.01f)
            out.push_back(set);
    }
    return out;
}

MineSet* VeinAt(const std::vector<MineSet*>& veins, float x) {
    for (MineSet* v : veins) {
        if (std::abs(v->transform().position().x - x) < 0.01f) return v;
    }
    return nullptr;
}

int LoosePieceCount() {
    int n = 0;
    for (engine::Transform* c : ItemController::instance->transform().children()) {
        auto* col = c->gameObject().GetComponent<engine::SphereCollider>();
        if (c->gameObject().GetComponent<MinePiece>() && col && col->enabled() &&
            c->gameObject().activeInHierarchy())
            ++n;
    }
    return n;
}

}  // namespace

TEST_F(GameSceneTest, AMinerStandingBetweenVeinsBagsAllTheOreItsSwingsThrow) {
    Build();
    Step(3);
    PlayerController* pc = PlayerController::instance;
    pc->OnOffInfBagSize(true);  // room for every piece, so only the reach decides
    const std::vector<MineSet*> row = FrontRowVeins(*world);

    // Two spots just in front of the first row, each between two of its veins (1.7 apart)
    // and within reach of both: the miner mines both at once with every swing.
    struct Spot {
        float x, left, right;
    };
    const Spot spots[] = {{-5.5f, -6.35f, -4.65f}, {-2.1f, -2.95f, -1.25f}};
    int thrown = 0;
    for (const Spot& spot : spots) {
        MineSet* a = VeinAt(row, spot.left);
        MineSet* b = VeinAt(row, spot.right);
        ASSERT_TRUE(a && b) << spot.x;
        const int blocks = static_cast<int>(a->mines().size() + b->mines().size());
        ASSERT_TRUE(DragTo(engine::Vec3(spot.x, 0.0f, 0.55f), 0.1f));
        const engine::Vec3 stood = MinerPos();
        ASSERT_TRUE(StepUntil(
            [&] { return !a->gameObject().activeSelf() && !b->gameObject().activeSelf(); },
            60 * 40))
            << spot.x;
        thrown += blocks;
        Seconds(2.0f);  // the last pieces land and fly in
        EXPECT_LT(glm::length(MinerPos() - stood), 1e-4f) << spot.x;
        EXPECT_EQ(LoosePieceCount(), 0) << spot.x;
        EXPECT_EQ(static_cast<int>(pc->mineStack().size()), thrown) << spot.x;
    }
    EXPECT_EQ(thrown, 24);
}
