/*
 * Builds navigation meshes from flat floor quads and checks how agents move on them, where
 * obstacles stop them, and when a mesh is built, reused or read from a file. Movement tests build
 * the mesh first, then place an agent and push it with many small moves, comparing where it ends
 * with where it was told to go. The obstacle geometry tests call PushOut directly and need no
 * mesh. Built and baked meshes are kept outside any single world, so the test of mesh origins
 * clears them with ForgetBuilt before relying on where a mesh came from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "support/NavFixtures.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::FloorQuad;

namespace {

class NavMeshTest : public ::testing::Test {
protected:
    // Uses one fixed volume, so tests differ by their sources alone. A failed ASSERT leaves just
    // this helper and not the calling test, which goes on with whatever mesh is there.
    void Build(const std::vector<NavBuildSource>& sources) {
        ASSERT_TRUE(world.Get<NavMesh>().Build(sources, Bounds{Vec3(0), Vec3(80, 20, 80)}));
    }
    // Tests call this after Build, so that Warp has a mesh to place the agent on.
    NavMeshAgent* Agent(Vec3 at) {
        auto* a = world.CreateGameObject("agent")->AddComponent<NavMeshAgent>();
        a->Warp(at);
        return a;
    }
    World world;
};

TEST_F(NavMeshTest, AnAgentCannotLeaveTheMeshAndSlidesAlongItsEdge) {
    Build({{FloorQuad(-5, -5, 5, 5), Mat4(1.0f), 0}});
    NavMeshAgent* agent = Agent(Vec3(0, 0, 0));
    // The moves ask for 20 in x and 10 in z, far past the edge at 5. The agent meets the x edge
    // after about 25 moves, with z near 2.5, so a z above 4 can only come from sliding on.
    for (int i = 0; i < 100; ++i)
        agent->Move(Vec3(0.2f, 0, 0.1f));
    const Vec3 p = agent->transform().position();
    // Stopped at the eroded +x edge, but still sliding along it in z.
    EXPECT_LT(p.x, 5.0f);
    EXPECT_GT(p.x, 4.0f);
    EXPECT_GT(p.z, 4.0f);
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_TRUE(agent->blocked());
}

TEST_F(NavMeshTest, TheMeshFollowsTheSourceTransformAndHeight) {
    Mat4 raised = TRS(Vec3(20, 1.5f, 0), Identity(), Vec3(1.0f));
    Build({{FloorQuad(-2, -2, 2, 2), raised, 0}});
    Vec3 p;
    // The query is at height 0 and the floor at 1.5, within the vertical reach of 4, so the
    // returned height must come from the source's transform.
    ASSERT_TRUE(world.Get<NavMesh>().SamplePosition(Vec3(20, 0, 0), Vec3(2, 4, 2), &p));
    EXPECT_NEAR(p.y, 1.5f, 0.15f);
    // The floor begins at x = 18, far outside the reach of 2 around the origin. A hit here would
    // mean the transform had been ignored.
    EXPECT_FALSE(world.Get<NavMesh>().SamplePosition(Vec3(0, 0, 0), Vec3(2, 4, 2), &p));
}

TEST_F(NavMeshTest, AGapCannotBeCrossedUntilABridgeIsBuiltIn) {
    // The floors leave a gap from z = 5 to z = 7.
    std::vector<NavBuildSource> sources = {{FloorQuad(-5, -5, 5, 5), Mat4(1.0f), 0},
                                           {FloorQuad(-5, 7, 5, 17), Mat4(1.0f), 0}};
    Build(sources);
    NavMeshAgent* agent = Agent(Vec3(0, 0, 0));
    for (int i = 0; i < 100; ++i)
        agent->Move(Vec3(0, 0, 0.2f));
    EXPECT_LT(agent->transform().position().z, 5.0f);

    // The bridge overlaps both floors by 1. Merely touching them would leave the join to rounding.
    sources.push_back({FloorQuad(-1.5f, 4, 1.5f, 8), Mat4(1.0f), 0});
    Build(sources);
    // The agent is not warped again: it must carry on from the old edge over the rebuilt mesh.
    for (int i = 0; i < 100; ++i)
        agent->Move(Vec3(0, 0, 0.2f));
    EXPECT_GT(agent->transform().position().z, 10.0f);
}

TEST_F(NavMeshTest, ALayoutBuiltBeforeGivesItsOwnMeshAgainAndNoOther) {
    // The bridge comes and goes: each layout is built once and kept, and going back to one
    // must give its mesh, not the last one built.
    const NavBuildSource near{FloorQuad(-5, -5, 5, 5), Mat4(1.0f), 0};
    const NavBuildSource far{FloorQuad(-5, 7, 5, 17), Mat4(1.0f), 0};
    const NavBuildSource bridge{FloorQuad(-1.5f, 4, 1.5f, 8), Mat4(1.0f), 0};
    const std::vector<NavBuildSource> open = {near, far, bridge}, shut = {near, far};
    NavMesh& nav = world.Get<NavMesh>();
    // Samples the middle of the gap with a reach of 0.2, too short to find either floor at z = 5
    // or z = 7, so a hit means the bridge is there.
    auto crosses = [&] {
        Vec3 p;
        return nav.SamplePosition(Vec3(0, 0, 6), Vec3(0.2f, 1.0f, 0.2f), &p);
    };
    // From the second round on, both layouts have been seen before, so this is where a wrongly
    // chosen kept mesh would show.
    for (int round = 0; round < 3; ++round) {
        Build(open);
        EXPECT_TRUE(crosses()) << round;
        Build(shut);
        EXPECT_FALSE(crosses()) << round;
    }
    // Moved a little: a layout of its own, not the one it resembles.
    Build({near, far, {FloorQuad(2.0f, 4, 4.5f, 8), Mat4(1.0f), 0}});
    // The shifted bridge spans x from 2 to 4.5, so the sample at x = 0 must miss it. A hit would
    // mean the earlier bridge's mesh had been returned.
    EXPECT_FALSE(crosses());
    // Another world with the same layout walks the same mesh.
    World other;
    ASSERT_TRUE(other.Get<NavMesh>().Build(open, Bounds{Vec3(0), Vec3(80, 20, 80)}));
    Vec3 here, there;
    // The last build in this world was the shifted bridge, so it has to go back to the open layout
    // before the two worlds can be compared.
    Build(open);
    ASSERT_TRUE(nav.SamplePosition(Vec3(0.3f, 0, 2), Vec3(1.0f), &here));
    ASSERT_TRUE(other.Get<NavMesh>().SamplePosition(Vec3(0.3f, 0, 2), Vec3(1.0f), &there));
    // Compared exactly, without tolerance: the same mesh must give the same numbers.
    EXPECT_EQ(here, there);
    EXPECT_EQ(other.Get<NavMesh>().MoveAlongSurface(Vec3(0, 0, 0), Vec3(0, 0, 12)),
              nav.MoveAlongSurface(Vec3(0, 0, 0), Vec3(0, 0, 12)));
}

TEST_F(NavMeshTest, ABakedMeshIsTakenOnlyForItsOwnInputAndABadFileIsRefused) {
    const NavBuildSource near{FloorQuad(-5, -5, 5, 5), Mat4(1.0f), 0};
    const NavBuildSource far{FloorQuad(-5, 7, 5, 17), Mat4(1.0f), 0};
    const NavBuildSource bridge{FloorQuad(-1.5f, 4, 1.5f, 8), Mat4(1.0f), 0};
    const std::vector<NavBuildSource> open = {near, far, bridge}, shut = {near, far};
    NavMesh& nav = world.Get<NavMesh>();
    const testsupport::TempDir dir("mine-baked-nav");
    const std::string path = (dir / "meshes.bin").string();
    std::string error;

    // Earlier tests in the same process may have built this very layout, which would make the
    // origin Recent instead of Built.
    NavMesh::ForgetBuilt();
    Build(open);
    EXPECT_EQ(nav.origin(), NavMeshOrigin::Built);
    // Copied, because later builds replace the data in `nav`; this is the reference for every
    // later comparison.
    const std::vector<unsigned char> openMesh = nav.data();
    ASSERT_TRUE(NavMesh::WriteBaked(path, error)) << error;

    // Without this the next build could take the mesh still in memory, and the file would go
    // untested.
    NavMesh::ForgetBuilt();
    ASSERT_TRUE(NavMesh::ReadBaked(path, error)) << error;
    Build(open);
    EXPECT_EQ(nav.origin(), NavMeshOrigin::Baked);
    EXPECT_EQ(nav.data(), openMesh);
    Vec3 p;
    EXPECT_TRUE(nav.SamplePosition(Vec3(0, 0, 6), Vec3(0.2f, 1.0f, 0.2f), &p));
    Build(open);
    EXPECT_EQ(nav.origin(), NavMeshOrigin::Recent);
    // Only the open layout had been built when the file was written, so this one has no baked mesh
    // and must not be given the open one.
    Build(shut);
    EXPECT_EQ(nav.origin(), NavMeshOrigin::Built);
    EXPECT_FALSE(nav.SamplePosition(Vec3(0, 0, 6), Vec3(0.2f, 1.0f, 0.2f), &p));

    std::string good;
    {
        // The inner scope closes the file before the cases below overwrite it.
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guards the read of the key size in bytes 12 to 15 and the key that starts at 16.
    ASSERT_GT(good.size(), 16u);
    std::uint32_t keySize = 0;
    std::memcpy(&keySize, good.data() + 12, sizeof keySize);
    std::string badMesh = good;
    // The key is followed by 4 more bytes and then the mesh. With a key of 100 bytes, for example,
    // the mesh would start at byte 16 + 100 + 4 = 120. The damage lies inside the mesh, so the
    // file's own layout stays intact.
    badMesh[16 + keySize + 4] ^= 0x5a;  // the Detour data's own magic
    struct Case {
        const char* what;
        std::string bytes;
        // Whether ReadBaked accepts the file. The damaged mesh is expected to pass there and be
        // turned down only when Build tries to use it.
        bool read;
    };
    for (const Case& c :
         {Case{"empty", "", false}, Case{"not baked meshes", "MINENAV0" + good.substr(8), false},
          Case{"cut short", good.substr(0, good.size() - 3), false},
          Case{"too long", good + "x", false}, Case{"a mesh Detour refuses", badMesh, true}}) {
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes; }
        // Drops what the previous case left, so that a Built origin below really means this file
        // gave nothing usable.
        NavMesh::ForgetBuilt();
        EXPECT_EQ(NavMesh::ReadBaked(path, error), c.read) << c.what;
        // Nothing wrong is taken: the layout is built, and walks as it should.
        Build(open);
        EXPECT_EQ(nav.origin(), NavMeshOrigin::Built) << c.what;
        EXPECT_EQ(nav.data(), openMesh) << c.what;
    }
    // Leaves no kept or baked mesh behind for tests that run later in the process.
    NavMesh::ForgetBuilt();
}

TEST_F(NavMeshTest, AnActiveObstacleBlocksAndFreesTheWayWhenSwitchedOff) {
    Build({{FloorQuad(-5, -5, 5, 5), Mat4(1.0f), 0}});
    GameObject* vein = world.CreateGameObject("vein");
    vein->transform().SetPosition(Vec3(0, 0, 2));
    auto* obstacle = vein->AddComponent<NavMeshObstacle>();
    obstacle->size = Vec3(6, 3, 1);
    // Raises the 3 m box by half its height, so that it stands on the floor instead of being sunk
    // halfway into it.
    obstacle->center = Vec3(0, 1.5f, 0);

    NavMeshAgent* agent = Agent(Vec3(0, 0, -2));
    // Four metres in all would take the agent from z = -2 to the box's centre at 2. It must stop
    // before the near face at 1.5, by at least some of its own radius.
    for (int i = 0; i < 40; ++i)
        agent->Move(Vec3(0, 0, 0.1f));
    const float stopped = agent->transform().position().z;
    EXPECT_LT(stopped, 2.0f - 0.5f);
    EXPECT_GT(stopped, 0.5f);
    EXPECT_TRUE(agent->blocked());

    // The mesh is not rebuilt: obstacles act on the agent's moves, so switching one off must free
    // the way at once.
    vein->SetActive(false);
    for (int i = 0; i < 40; ++i)
        agent->Move(Vec3(0, 0, 0.1f));
    EXPECT_GT(agent->transform().position().z, 3.0f);
}

// A turned, scaled, lifted box touches an agent up to the box grown by the agent's radius,
// corners too, and pushes it out to that edge.
TEST_F(NavMeshTest, AnObstacleTouchesUpToItsGrownEdgeInEveryTurn) {
    GameObject* vein = world.CreateGameObject("vein");
    vein->transform().SetPosition(Vec3(3, 0, -2));
    vein->transform().SetEulerAngles(Vec3(0, 30, 0));
    vein->transform().SetLocalScale(Vec3(2, 1, 1));
    auto* obstacle = vein->AddComponent<NavMeshObstacle>();
    obstacle->size = Vec3(1, 2, 2);  // 2×2×2 once scaled, 1.5 from the centre with the radius
    obstacle->center = Vec3(0, 1, 0);
    const float radius = 0.5f, height = 1.8f;
    struct Case {
        Vec3 local;  // in the box's frame, from its centre
        bool touches;
    };
    // Sideways the limit is 1.5 on each axis, with square corners: (1.45, 1.45) touches although
    // it is about 0.64 from the box's corner, more than the radius. Vertically the agent spans 1.8
    // up from its position and the box spans -1 to 1. So 0.9 touches and 1.1 stands clear above,
    // while at -2.7 the head reaches -0.9 and touches, and at -2.9 it ends at -1.1, below the box.
    const Case cases[] = {
        {{1.45f, 0, 1.45f}, true},   {{1.55f, 0, 1.45f}, false}, {{-1.45f, 0, -1.45f}, true},
        {{1.45f, 0, -1.55f}, false}, {{0, 0.9f, 1.4f}, true},    {{0, 1.1f, 0}, false},
        {{0, -2.7f, 0}, true},       {{0, -2.9f, 0}, false},     {{6, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.local.x << " " << c.local.y << " " << c.local.z);
        // The offset is rotated but not scaled, so the table's values are world lengths along the
        // box's own axes.
        const Vec3 at = vein->transform().TransformPoint(Vec3(0, 1, 0)) +
                        vein->transform().rotation() * c.local;
        Vec3 p = at;
        EXPECT_EQ(obstacle->PushOut(p, radius, height), c.touches);
        if (!c.touches) {
            // A miss must leave the position exactly as it was, not merely close to it.
            EXPECT_EQ(p, at);
            continue;
        }
        // Brings the result back into the box's frame, where being on the grown edge means that
        // the larger of |x| and |z| is 1.5.
        const Vec3 out = glm::inverse(vein->transform().rotation()) *
                         (p - vein->transform().TransformPoint(Vec3(0, 1, 0)));
        EXPECT_NEAR(std::max(std::fabs(out.x), std::fabs(out.z)), 1.5f, 1e-4f);
    }
}

// An obstacle's box follows every change of its world pose, its scale and its own fields, also
// one made after the box was last tested.
TEST_F(NavMeshTest, AnObstacleIsTestedWhereItIsNowAfterAnyChange) {
    struct Case {
        const char* name;
        // Brings the box (1 m, at x = 3 under parent P under grandparent G) over the origin.
        std::function<void(GameObject& g, GameObject& p, GameObject& v, NavMeshObstacle& o)> change;
    };
    // Each change reaches the origin by a different route. Shrinking the parent to 0.1 puts the
    // box at x = 0.3 with a half width of 0.05, so its near face at 0.25 is within the radius of
    // 0.3. A width of 6.5, by scale or by size, reaches from 3 back to -0.25.
    const Case cases[] = {
        {"own position", [](auto&, auto&, auto& v, auto&) { v.transform().SetPosition(Vec3(0)); }},
        {"parent moved",
         [](auto&, auto& p, auto&, auto&) { p.transform().SetPosition(Vec3(-3, 0, 0)); }},
        {"grandparent turned",
         [](auto& g, auto&, auto&, auto&) {
             // Turned by 90 degrees about y, the box's offset of 3 along x becomes -3 along z,
             // which cancels this shift and lands it on the origin.
             g.transform().SetPosition(Vec3(0, 0, 3));
             g.transform().SetEulerAngles(Vec3(0, 90, 0));
         }},
        {"parent shrunk",
         [](auto&, auto& p, auto&, auto&) { p.transform().SetLocalScale(Vec3(0.1f)); }},
        {"own scale",
         [](auto&, auto&, auto& v, auto&) { v.transform().SetLocalScale(Vec3(6.5f, 1, 1)); }},
        {"size", [](auto&, auto&, auto&, auto& o) { o.size = Vec3(6.5f, 1, 1); }},
        {"centre", [](auto&, auto&, auto&, auto& o) { o.center = Vec3(-3, 0, 0); }},
        {"new parent",
         [](auto&, auto&, auto& v, auto&) {
             GameObject* other = v.world().CreateGameObject("other");
             other->transform().SetPosition(Vec3(-3, 0, 0));
             // With false the local position of 3 is kept under the new parent at -3, so the box
             // lands on the origin. Keeping the world pose instead would leave it at x = 3.
             v.transform().SetParent(&other->transform(), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that no change carries over into the next.
        World w;
        GameObject* g = w.CreateGameObject("G");
        GameObject* p = w.CreateGameObject("P", &g->transform());
        GameObject* v = w.CreateGameObject("vein", &p->transform());
        v->transform().SetLocalPosition(Vec3(3, 0, 0));
        auto* obstacle = v->AddComponent<NavMeshObstacle>();
        Vec3 at(0.0f);
        // This first test has to come before the change: it makes the obstacle work out its box at
        // the old pose, so a stale box would show up below.
        ASSERT_FALSE(obstacle->PushOut(at, 0.3f, 2.0f));

        c.change(*g, *p, *v, *obstacle);
        EXPECT_TRUE(obstacle->PushOut(at, 0.3f, 2.0f));
        EXPECT_NE(at, Vec3(0.0f));
    }
}

TEST_F(NavMeshTest, AnAgentWalkingInAtAnAngleSlidesAlongAnObstacleAndPassesIt) {
    Build({{FloorQuad(-10, -10, 10, 10), Mat4(1.0f), 0}});
    GameObject* vein = world.CreateGameObject("vein");
    vein->AddComponent<NavMeshObstacle>()->size = Vec3(2, 3, 2);
    NavMeshAgent* agent = Agent(Vec3(-0.5f, 0, -3));
    // Half the box's width plus the agent's radius: the closest the agent's centre may come on
    // either axis.
    const float reach = 1.0f + agent->radius;
    // Unhindered, the moves would end at (2.5, 0, 3). The straight path runs into the front of the
    // box, so the agent has to slide sideways before it can go on.
    for (int i = 0; i < 60; ++i) {
        agent->Move(Vec3(0.05f, 0, 0.1f));
        const Vec3 p = agent->transform().position();
        // Being below the reach on one axis is fine while beside the box; only both at once means
        // inside. The small margin allows for rounding when the agent stands right on the edge.
        EXPECT_FALSE(std::fabs(p.x) < reach - 1e-3f && std::fabs(p.z) < reach - 1e-3f)
            << "inside the obstacle at step " << i;
    }
    const Vec3 p = agent->transform().position();
    // Past the side of the box in x and beyond its middle in z, so the agent has turned the corner
    // and was not left stuck at the front face.
    EXPECT_GT(p.x, reach);
    EXPECT_GT(p.z, 0.5f);
}

}  // namespace
