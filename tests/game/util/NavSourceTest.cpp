/*
 * Checks which ground a navigation mesh is built from. NavSource components list their object's
 * mesh or terrain in the NavSources of their own world, Collect() turns that list into build
 * sources, and LocalNavMeshBuilder builds from them inside a box around the object it tracks. The
 * box moves in steps, not smoothly. The tests change the objects, the worlds or the tracked
 * position and look at the number of sources and at whether a mesh exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSources.h"
#include "game/util/LocalNavMeshBuilder.h"
#include "game/util/NavSource.h"
#include "support/NavFixtures.h"

using namespace engine;

namespace {

// Walkable ground around the origin, large enough to keep a region once the agent radius and
// the ledges are cut away.
GameObject* AddFloor(World& world, const char* name) {
    GameObject* go = world.CreateGameObject(name);
    go->AddComponent<MeshFilter>(testsupport::FloorQuad(-3, -3, 3, 3));
    go->AddComponent<NavSource>();
    return go;
}

class NavSourceTest : public ::testing::Test {
protected:
    GameObject* Floor(const char* name) { return AddFloor(world, name); }
    World world;
};

TEST_F(NavSourceTest, DestroyedSourcesAreSkippedAndDisabledOnesUnlisted) {
    GameObject* a = Floor("a");
    GameObject* b = Floor("b");
    Floor("c");
    std::vector<NavBuildSource> sources;
    NavSource::Collect(world, sources);
    EXPECT_EQ(sources.size(), 3u);

    b->GetComponent<NavSource>()->SetEnabled(false);
    // Disabling takes the entry off the list at once, without a frame in between.
    EXPECT_EQ(world.Get<NavSources>().meshCount(), 2);
    world.Destroy(a);
    // Destroy() needs a frame to take effect, after which only "c" is left: "b" is disabled and
    // "a" is gone.
    world.Step(1.0f / 60.0f);
    // The vector still holds three entries from before. A size of 1 shows that Collect() replaces
    // its content and does not append.
    NavSource::Collect(world, sources);
    EXPECT_EQ(sources.size(), 1u);
}

TEST_F(NavSourceTest, AnObjectWithAMeshAndATerrainRegistersBoth) {
    GameObject* go = world.CreateGameObject("ground");
    go->transform().SetPosition(Vec3(3, 0, 4));
    go->AddComponent<MeshFilter>(testsupport::FloorQuad(0, 0, 1, 1));
    go->AddComponent<Terrain>();
    go->AddComponent<NavSource>();
    std::vector<NavBuildSource> sources;
    NavSource::Collect(world, sources);
    ASSERT_EQ(sources.size(), 2u);
    // Column 3 of the matrix is the translation, so the source carries the position of its object.
    EXPECT_EQ(Vec3(sources[1].transform[3]), Vec3(3, 0, 4));
}

// Each world builds from its own ground: a second world in the same process neither walks on
// the first one's floor nor loses its own when the first one goes.
TEST(NavSourceWorlds, EachWorldBuildsFromItsOwnGroundOnly) {
    // Held by pointer so that this world can be destroyed in the middle of the test while the
    // second lives on.
    auto first = std::make_unique<World>();
    AddFloor(*first, "first floor");
    auto* firstBuilder = first->CreateGameObject("builder")->AddComponent<LocalNavMeshBuilder>();

    World second;
    auto* secondBuilder = second.CreateGameObject("builder")->AddComponent<LocalNavMeshBuilder>();
    std::vector<NavBuildSource> sources;
    NavSource::Collect(second, sources);
    EXPECT_TRUE(sources.empty());
    // With false the build is done when the call returns, so the mesh can be checked without
    // running a frame.
    secondBuilder->UpdateNavMesh(false);
    EXPECT_FALSE(second.Get<NavMesh>().hasMesh()) << "built on the first world's floor";
    firstBuilder->UpdateNavMesh(false);
    EXPECT_TRUE(first->Get<NavMesh>().hasMesh());

    AddFloor(second, "second floor");
    // The second floor is already listed when the first world goes, so a list shared between
    // worlds would show up here as a wrong count.
    first.reset();
    NavSource::Collect(second, sources);
    EXPECT_EQ(sources.size(), 1u);
    secondBuilder->UpdateNavMesh(false);
    EXPECT_TRUE(second.Get<NavMesh>().hasMesh());
}

TEST(LocalNavMeshBuilder, QuantizeSnapsDownToTenthsOfTheBox) {
    struct Case {
        Vec3 tracked, centre;
    };
    // The steps are a tenth of the 80 × 20 × 80 box: 8, 2 and 8. Each axis rounds down, not
    // towards zero: 3.9 gives 0, -0.1 gives -8, -8.5 gives -16 and 15.9 gives 8. A value already
    // on a step, such as 8, stays.
    for (const Case& c : {Case{{3.9f, 1.0f, -0.1f}, {0, 0, -8}}, Case{{8, 2, 8}, {8, 2, 8}},
                          Case{{-8.5f, -0.5f, 15.9f}, {-16, -2, 8}}}) {
        World world;
        GameObject* go = world.CreateGameObject("builder");
        go->transform().SetPosition(c.tracked);
        // Nothing is tracked here, so the box follows the builder's own position.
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
    // 100 snaps down to 96, so the box reaches from 56 to 136 in x, far from the floor between -3
    // and 3.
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
