/*
 * Checks how the particle manager creates its effects up front and hands them out again. Small
 * templates stand in for the real effects, and a counter on each one records activations, which
 * tells a restart from a mere move. Three policies are covered: bursts come from a queue that
 * grows when empty, money sparkles go round a fixed ring, and the single effects are moved while
 * they still play. Bursts return to the queue only as the world is stepped.
 */
#include "game/presentation/ParticleManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Counts how often each effect starts playing (its object being activated).
struct PlayCounter : Component {
    void OnEnable() override { ++plays; }
    int plays = 0;
};

// Gives each test a manager at (1, 2, 3) with its effects already made. The offset from the origin
// lets tests tell world positions from local ones.
class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"test.burst", "test.money", "test.upgrade", "test.gem", "test.tnt",
                                 "test.bone", "test.case"}) {
            // The pointer is captured by value and refers to a string literal, so the factory can
            // outlive this loop.
            world.RegisterTemplate(name, [name](World& w) {
                GameObject* go = w.CreateGameObject(name);
                go->AddComponent<PlayCounter>();
                return go;
            });
        }
        GameObject* go = world.CreateGameObject("ParticleManager");
        go->transform().SetPosition(Vec3(1, 2, 3));
        // Stays open until SetUp returns, so the template names are all assigned before the
        // manager is completed. The tests rely on this, as they read the finished pool without
        // stepping the world.
        World::BuildScope scope(world);
        pm = go->AddComponent<ParticleManager>();
        pm->MinePopEffectPrefab = "test.burst";
        pm->MoneyEffectPrefab = "test.money";
        pm->UpgrageEffectPrefab = "test.upgrade";
        pm->GemGetEffectPrefab = "test.gem";
        pm->TNTEffectPrefab = "test.tnt";
        pm->BoneGetEffectPrefab = "test.bone";
        pm->BoneCollectEffectPrefab = "test.case";
    }
    // Works only on effects built from the templates above, since it expects a counter to be
    // there.
    static int Plays(GameObject* go) { return go->GetComponent<PlayCounter>()->plays; }
    World world;
    ParticleManager* pm = nullptr;
};

TEST_F(ParticleManagerTest, EverythingIsPreCreatedInactiveUnderTheManager) {
    EXPECT_EQ(ParticleManager::instance, pm);
    EXPECT_EQ(pm->pooledBurstCount(), 20u);
    // Twenty bursts, sixty sparkles and five single effects make 85 children.
    EXPECT_EQ(pm->transform().childCount(), 20 + 60 + 5);
    for (int i = 0; i < pm->transform().childCount(); ++i) {
        GameObject& child = pm->transform().GetChild(i)->gameObject();
        EXPECT_FALSE(child.activeSelf()) << child.name;
        EXPECT_EQ(Plays(&child), 0) << child.name << " played while merely pre-created";
    }
    // Sparkles wait at the manager's own position, unlike the single effects, which the next test
    // finds at the world origin.
    EXPECT_EQ(pm->moneyEffect(0)->transform().position(), Vec3(1, 2, 3));
}

// Uses a world of its own because the fixture's templates are not rotated, so a lost rotation
// would go unnoticed there.
TEST_F(ParticleManagerTest, TheSingleEffectsKeepTheirTemplatesRotationAtTheOrigin) {
    World w;
    w.RegisterTemplate("test.tilted", [](World& tw) {
        GameObject* go = tw.CreateGameObject("tilted");
        go->transform().SetLocalRotation(Euler(-90.0f, 30.0f, 0.0f));
        return go;
    });
    GameObject* go = w.CreateGameObject("ParticleManager");
    go->transform().SetPosition(Vec3(1, 2, 3));
    ParticleManager* tilted = nullptr;
    {
        World::BuildScope scope(w);
        tilted = go->AddComponent<ParticleManager>();
        tilted->GemGetEffectPrefab = "test.tilted";
    }
    GameObject* gem = tilted->gemGetEffect();
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->transform().parent(), &go->transform());
    // This is the world position: the parent stands at (1, 2, 3), so the effect's local position
    // has to cancel that out.
    EXPECT_EQ(gem->transform().position(), Vec3(0.0f));
    const Quat want = Euler(-90.0f, 30.0f, 0.0f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped before comparing with 1.
    EXPECT_NEAR(std::abs(glm::dot(gem->transform().rotation(), want)), 1.0f, 1e-6f);
}

TEST_F(ParticleManagerTest, TwentyFiveBurstsUseThePoolThenMakeFiveNewOnes) {
    for (int i = 0; i < 25; ++i)
        pm->SpawnMinePopEffect(Vec3(static_cast<float>(i), 0, 0));
    EXPECT_EQ(pm->pooledBurstCount(), 0u);
    // Of the 25 bursts 20 come from the pool, which leaves 5 to be created.
    EXPECT_EQ(pm->createdBursts(), 5);
    EXPECT_EQ(pm->usedBurstCount(), 25u);

    // Played-out bursts go back into the queue, and the next ones reuse them.
    for (int f = 0; f < 200; ++f)
        world.Step(Time::kFixedStep);
    EXPECT_EQ(pm->usedBurstCount(), 0u);
    EXPECT_EQ(pm->pooledBurstCount(), 25u);
    for (int i = 0; i < 25; ++i)
        pm->SpawnMinePopEffect(Vec3(0));
    EXPECT_EQ(pm->createdBursts(), 5);
    // The five extra bursts stay as children for good: 60 + 5 + 25 = 90, and the second round adds
    // none.
    EXPECT_EQ(pm->transform().childCount(), 60 + 5 + 25);
}

TEST_F(ParticleManagerTest, AnEndingBurstIsThreeTimesTheSizeEvenWhenItsInstanceComesBack) {
    pm->SpawnMinePopEffect(Vec3(0));
    pm->SpawnEndingMinePopEffect(Vec3(0, 0, 30));
    // Relies on the bursts being the first children and on the queue handing them out in that
    // order, so children 0 and 1 are the two just spawned.
    const Transform& ordinary = pm->transform().GetChild(0)->gameObject().transform();
    const Transform& ending = pm->transform().GetChild(1)->gameObject().transform();
    EXPECT_EQ(ordinary.localScale(), Vec3(1));
    EXPECT_EQ(ending.localScale(), Vec3(3));
    EXPECT_EQ(ending.position(), Vec3(0, 0, 30));

    // Every burst played out and taken again in turn: the ending one is made three times the
    // size it was made with, not three times its last size.
    for (int f = 0; f < 200; ++f)
        world.Step(Time::kFixedStep);
    // Takes each pooled instance exactly once, so the earlier ending burst is certain to be scaled
    // again. Scaling from its last size would give 9 instead of 3.
    for (int i = 0; i < ParticleManager::kPooledBursts; ++i)
        pm->SpawnEndingMinePopEffect(Vec3(0));
    EXPECT_EQ(ending.localScale(), Vec3(3));
    EXPECT_EQ(pm->createdBursts(), 0);
}

TEST_F(ParticleManagerTest, TheSixtyFirstSparkleRestartsTheFirst) {
    for (int i = 0; i < 60; ++i)
        pm->SpawnMoneyEffect(Vec3(static_cast<float>(i), 0, 0));
    GameObject* first = pm->moneyEffect(0);
    EXPECT_EQ(Plays(first), 1);
    // Sixty calls used slots 0 to 59, so this one wraps round to slot 0 and takes it over although
    // its effect was never finished.
    pm->SpawnMoneyEffect(Vec3(0, 0, 9));
    EXPECT_EQ(Plays(first), 2);
    EXPECT_EQ(first->transform().position(), Vec3(0, 0, 9));
    EXPECT_EQ(Plays(pm->moneyEffect(1)), 1);
}

TEST_F(ParticleManagerTest, AGemEffectStillPlayingMovesWithoutRestarting) {
    pm->SpawnGemGetEffect(Vec3(1, 0, 0));
    pm->SpawnGemGetEffect(Vec3(2, 0, 0));
    // A restart would count 2. The position below shows that the second call was still acted on.
    EXPECT_EQ(Plays(pm->gemGetEffect()), 1);
    EXPECT_EQ(pm->gemGetEffect()->transform().position(), Vec3(2, 0, 0));
}

}  // namespace
