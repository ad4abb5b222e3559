#include "game/scene/NavLayouts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Assets.h"
#include "support/HeadlessGame.h"

using engine::NavMesh;
using engine::NavMeshOrigin;

namespace {

// When this fails after a change to the scenery, the floors or the build settings, bake the
// meshes again: build/<preset>/bake_nav assets/nav/meshes.bin
TEST(NavLayouts, EveryLayoutOfTheGameIsPackagedAsTheGameWouldBuildIt) {
    testsupport::HeadlessGame env(7);
    const std::vector<int> stages = NavLayouts::StagesOfEachFloorSize();
    ASSERT_GE(stages.size(), 2u);

    NavMesh::ForgetBuilt();
    std::map<std::pair<int, bool>, std::vector<unsigned char>> built;
    NavLayouts::Walk(stages, [&](int stage, bool linked, const NavMesh& mesh) {
        ASSERT_TRUE(mesh.hasMesh()) << stage << linked;
        EXPECT_EQ(mesh.origin(), NavMeshOrigin::Built) << stage << linked;
        built[{stage, linked}] = mesh.data();
    });
    for (int stage : stages)  // the bridge slid in, and the area was built again
        EXPECT_NE(built[std::make_pair(stage, false)], built[std::make_pair(stage, true)]) << stage;

    NavMesh::ForgetBuilt();
    std::string error;
    ASSERT_TRUE(NavMesh::ReadBaked(engine::AssetPath(NavMesh::kBakedAsset), error)) << error;
    NavLayouts::Walk(stages, [&](int stage, bool linked, const NavMesh& mesh) {
        EXPECT_EQ(mesh.origin(), NavMeshOrigin::Baked) << stage << linked;
        EXPECT_EQ(mesh.data(), built[std::make_pair(stage, linked)]) << stage << linked;
    });
}

}  // namespace
