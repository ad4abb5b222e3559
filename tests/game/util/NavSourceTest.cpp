#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "game/util/LocalNavMeshBuilder.h"
#include "game/util/NavSource.h"
#include "support/NavFixtures.h"

using namespace engine;

namespace {

class NavSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavSource::m_Meshes.clear();
        NavSource::m_Terrains.clear();
    }
    GameObject* Floor(const char* name) {
        GameObject* go = world.CreateGameObject(name);
        go->AddComponent<MeshFilter>(testsupport::FloorQuad(-1, -1, 1, 1));
        go->AddComponent<NavSource>();
        return go;
    }
    World world;
};

TEST_F(NavSourceTest, DestroyedSourcesAreSkippedAndDisabledOnesUnlisted) {
    GameObject* a = Floor("a");
    GameObject* b = Floor("b");
    Floor("c");
    std::vector<NavBuildSource> sources;
    NavSource::Collect(sources);
    EXPECT_EQ(sources.size(), 3u);

    b->GetComponent<NavSource>()->SetEnabled(false);
    EXPECT_EQ(NavSource::m_Meshes.size(), 2u);
    world.Destroy(a);
    world.Step(1.0f / 60.0f);
    NavSource::Collect(sources);
    EXPECT_EQ(sources.size(), 1u);
}

TEST_F(NavSourceTest, AnObjectWithAMeshAndATerrainRegistersBoth) {
    GameObject* go = world.CreateGameObject("ground");
    go->transform().SetPosition(Vec3(3, 0, 4));
    go->AddComponent<MeshFilter>(testsupport::FloorQuad(0, 0, 1, 1));
    go->AddComponent<Terrain>();
    go->AddComponent<NavSource>();
    std::vector<NavBuildSource> sources;
    NavSource::Collect(sources);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(Vec3(sources[1].transform[3]), Vec3(3, 0, 4));
}

TEST(LocalNavMeshBuilder, QuantizeSnapsDownToTenthsOfTheBox) {
    struct Case {
        Vec3 tracked, centre;
    };
    for (const Case& c : {Case{{3.9f, 1.0f, -0.1f}, {0, 0, -8}}, Case{{8, 2, 8}, {8, 2, 8}},
                          Case{{-8.5f, -0.5f, 15.9f}, {-16, -2, 8}}}) {
        World world;
        GameObject* go = world.CreateGameObject("builder");
        go->transform().SetPosition(c.tracked);
        auto* b = go->AddComponent<LocalNavMeshBuilder>();
        const Bounds box = b->QuantizedBounds();
        EXPECT_EQ(box.center, c.centre);
        EXPECT_EQ(box.size, Vec3(80, 20, 80));
    }
}

TEST_F(NavSourceTest, TheBuilderFollowsItsTrackedObjectAndRebuildsFromTheSources) {
    Floor("floor");
    GameObject* player = world.CreateGameObject("player");
    GameObject* go = world.CreateGameObject("builder");
    auto* b = go->AddComponent<LocalNavMeshBuilder>();
    EXPECT_EQ(LocalNavMeshBuilder::instance, b);
    b->m_Tracked = player;
    player->transform().SetPosition(Vec3(100, 0, 0));
    b->UpdateNavMesh(false);
    EXPECT_FALSE(world.Get<NavMesh>().hasMesh());  // the floor lies outside the box
    player->transform().SetPosition(Vec3(0, 0, 0));
    b->UpdateNavMesh(false);
    EXPECT_TRUE(world.Get<NavMesh>().hasMesh());

    world.Destroy(player);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(b->QuantizedBounds().center, Vec3(0, 0, 0));  // falls back to its own position
}

}  // namespace
