// A headless game draws nothing: the pictures of its 3D scene are painted when first drawn,
// never in a run without a window.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

class HeadlessArtTest : public GameSceneTest {};

TEST_F(HeadlessArtTest, TheScenesPicturesAreOnlyPaintedWhenFirstDrawn) {
    // Some pictures are shared by the whole process: another test may have drawn them.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
        GTEST_SKIP() << "needs a process of its own, as ctest runs it";
    Build();
    Step();
    std::set<engine::Texture*> textures;
    for (engine::GameObject* root : world->Roots()) {
        for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (!r->sharedMaterial) continue;
            for (const auto& t : {r->sharedMaterial->mainTexture, r->sharedMaterial->emissionMap})
                if (t) textures.insert(t.get());
        }
    }
    ASSERT_FALSE(textures.empty());
    std::set<std::string> painted;
    for (engine::Texture* t : textures)
        if (!t->paint) painted.insert(t->name);
    EXPECT_TRUE(painted.empty()) << "painted in a headless start: "
                                 << ::testing::PrintToString(painted);

    // Drawing one paints it as it always looked.
    for (engine::Texture* t : textures) {
        t->Paint();
        EXPECT_GT(t->width, 0) << t->name;
        EXPECT_EQ(t->rgba.size(), static_cast<std::size_t>(t->width) * t->height * 4) << t->name;
    }
}

}  // namespace
