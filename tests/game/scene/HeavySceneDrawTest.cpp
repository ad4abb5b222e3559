// The game scene at its most crowded, drawn offscreen: a late stage with a field of loose
// ore, a full pile of money bundles at the counter and AI miners at work. Bundles and pieces
// share their meshes and are drawn instanced, the figures' parts and gear are merged into one
// call, so the whole frame stays within a small, fixed number of draw calls however many of
// them there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "game/characters/AIPlayer.h"
#include "game/economy/MoneyController.h"
#include "game/flow/GameManager.h"
#include "game/player/ItemController.h"
#include "game/player/MineSet.h"
#include "game/player/Player.h"
#include "game/presentation/ResourceManager.h"
#include "game/scene/GameScene.h"
#include "support/GlFixture.h"
#include "support/HeadlessGame.h"
#include "support/TempStore.h"

namespace {

constexpr int kLatePieces = 200;
constexpr int kLateBundles = MoneyController::kSellSlots;
constexpr int kLateAIMiners = 3;

class HeavySceneDrawTest : public testing_gl::GlTest {
protected:
    void TearDown() override { world_.reset(); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            world_->Step(engine::Time::kFixedStep);
    }
    std::vector<AIPlayer*> AIMiners() const {
        std::vector<AIPlayer*> out;
        for (engine::GameObject* root : world_->Roots()) {
            for (AIPlayer* ai : root->GetComponentsInChildren<AIPlayer>(true))
                out.push_back(ai);
        }
        return out;
    }
    int ActiveAIMiners() const {
        int n = 0;
        for (AIPlayer* ai : AIMiners())
            n += ai->isActive();
        return n;
    }

    // Stage 19 with the tutorial done; then the crowd: AI miners freed from their veins
    // (more taken from the template where the stage buries fewer), loose pieces of every
    // level thrown in rings around the miner but out of its reach, and every slot of the
    // counter's pile holding a bundle.
    void BuildHeavyScene() {
        engine::PlayerPrefs::SetInt("Guide", 1);
        engine::PlayerPrefs::SetInt("StageNumber", 18);
        world_ = std::make_unique<engine::World>();
        ASSERT_TRUE(world_->Get<engine::Renderer>().Init());
        world_->Get<engine::InputService>().SetSource(
            std::make_shared<engine::ScriptedInputSource>());
        GameScene::Build(*world_);
        Step(2);

        const engine::Vec3 miner = Player::PlayerTransform->position();
        for (AIPlayer* ai : AIMiners()) {
            if (ActiveAIMiners() >= kLateAIMiners) break;
            engine::Transform* top = ai->transform().parent();
            if (!top || !top->parent()) continue;
            if (auto* vein = top->parent()->gameObject().GetComponent<MineSet>())
                vein->AttackMine(9999, miner);
            Step(30);
        }
        for (int extra = ActiveAIMiners(); extra < kLateAIMiners; ++extra) {
            engine::GameObject* ai =
                engine::Instantiate(ResourceManager::instance->AIPlayerPrefab,
                                    miner + engine::Vec3(-2.0f + 2.0f * extra, 0.0f, 4.0f),
                                    engine::Quat(1, 0, 0, 0), nullptr);
            ASSERT_NE(ai, nullptr);
            ai->SetActive(true);
            ai->GetComponent<AIPlayer>()->OnActiveAI();
        }
        ASSERT_EQ(ActiveAIMiners(), kLateAIMiners);

        for (int i = 0; i < kLatePieces; ++i) {
            const float angle = 0.0314f * static_cast<float>(i * 7);
            const float radius = 2.5f + static_cast<float>(i % 5) * 0.6f;
            const engine::Vec3 at =
                miner + engine::Vec3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
            ItemController::instance->SpawnPiece(at, at, i % 6);
        }
        for (int i = 0; i < kLateBundles; ++i)
            MoneyController::instance->SpawnMoney(i % 6);
        Step(90);  // the pieces land, the bundles settle on the pile
    }

    testsupport::HeadlessGame env_{19};
    TempStore store_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(HeavySceneDrawTest, ALateStageFullOfPiecesBundlesAndAIMinersDrawsInAFixedFewCalls) {
    BuildHeavyScene();
    ASSERT_GE(static_cast<int>(ItemController::instance->rotList().size()), kLatePieces - 20)
        << "the loose pieces lie on the ground, not in the bag";
    const engine::Renderer& renderer = world_->Get<engine::Renderer>();
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        Step(1);
        most = std::max(most, renderer.drawCalls());
    }
    RecordProperty("drawCalls", most);
    std::printf("heavy late stage: %d draw calls at most, %d instances\n", most,
                renderer.stats().instances);
    // The blocks and the pieces of ore, all bundles, the figures with their gear and the
    // small props together, the textured scenery by texture, outlines, shadows, the glows
    // and the canvas.
    EXPECT_LE(most, 20);
    EXPECT_GT(renderer.stats().culled, 0) << "what lies behind the camera is not drawn";
}

}  // namespace
