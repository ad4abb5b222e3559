// The whole game scene drawn offscreen: the moving walkway's scrolling texture shows as
// motion on screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "game/player/MovingWalk.h"
#include "game/player/Player.h"
#include "game/scene/GameScene.h"
#include "game/scene/Scenery.h"
#include "support/GlFixture.h"
#include "support/HeadlessGame.h"
#include "support/TempStore.h"

namespace {

// The renderer, the input service and the scene all live in one world, and the tests drive it only
// through fixed steps and scripted pointer events.
class ScrollingSurfacesShotTest : public testing_gl::GlTest {
protected:
    // Runs before the members are destroyed, so the world goes while env_ and store_ still exist.
    void TearDown() override { world_.reset(); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            world_->Step(engine::Time::kFixedStep);
    }
    // Drags from the lower middle of the screen toward `target` (screen up = world +z), as a
    // finger would, until the miner is within 0.1 of it; then lets go.
    bool DragTo(engine::Vec3 target) {
        const engine::Vec2 press(135.0f, 130.0f);
        // Each pointer event carries the number of the next frame and is queued before the Step(1)
        // that runs it.
        script_->PointerDown(engine::Time::frameCount + 1, press);
        Step(1);
        bool arrived = false;
        // The cap of 1200 steps turns a blocked path into a false return instead of an endless
        // loop.
        for (int i = 0; i < 1200 && !arrived; ++i) {
            engine::Vec3 d = target - Player::PlayerTransform->position();
            // Only the distance over the floor counts; a height difference would keep the miner
            // from ever arriving.
            d.y = 0.0f;
            const float length = glm::length(d);
            arrived = length <= 0.1f;
            // Leaving here also keeps the division by `length` below away from zero.
            if (arrived) break;
            // The finger stays 30 pixels from the press point, whatever the distance left. With d
            // = (3, 0, 4) the length is 5, the offset (18, 24) and the pointer at (153, 154).
            script_->PointerMove(engine::Time::frameCount + 1,
                                 press + engine::Vec2(d.x, d.z) / length * 30.0f);
            Step(1);
        }
        // The finger lifts after a timeout too, so a failed drag leaves no pointer held down.
        script_->PointerUp(engine::Time::frameCount + 1, press);
        Step(1);
        return arrived;
    }
    std::vector<std::uint8_t> Pixels(int& width, int& height) const {
        return world_->Get<engine::Renderer>().ReadPixels(width, height);
    }

    testsupport::HeadlessGame env_{3};
    TempStore store_;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<engine::ScriptedInputSource> script_;
};

TEST_F(ScrollingSurfacesShotTest, TwoFramesASecondApartDifferOnTheWalkway) {
    // Both values are stored before the world and the scene exist, so code that reads them while
    // starting up finds them.
    engine::PlayerPrefs::SetInt("Guide", 1);
    engine::PlayerPrefs::SetInt("MovingSkill", 2);
    world_ = std::make_unique<engine::World>();
    ASSERT_TRUE(world_->Get<engine::Renderer>().Init());
    script_ = std::make_shared<engine::ScriptedInputSource>();
    world_->Get<engine::InputService>().SetSource(script_);
    GameScene::Build(*world_);
    Step(2);

    // Beside the two open segments, clear of their trigger and of the zones; the view
    // follows the miner there.
    ASSERT_TRUE(DragTo(engine::Vec3(-2.4f, 0.0f, -3.0f)));
    // The first leg has already set x, so this one runs straight along z.
    ASSERT_TRUE(DragTo(engine::Vec3(-2.4f, 0.0f, -14.5f)));
    Step(30);
    // A miner carried by the walkway would take the view with it, and the pixels would change even
    // with a still texture.
    ASSERT_FALSE(Player::PlayerTransform->gameObject().GetComponent<Player>()->IsOnMovingWalk());

    int w = 0, h = 0;
    const std::vector<std::uint8_t> first = Pixels(w, h);
    Step(60);
    int w2 = 0, h2 = 0;
    const std::vector<std::uint8_t> second = Pixels(w2, h2);
    // One index must address the same screen point in both shots.
    ASSERT_EQ(w, w2);
    ASSERT_EQ(h, h2);
    ASSERT_GT(w, 0);

    // Points on the open belt, away from its edges, and how many of them changed colour.
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const float z0 = Scenery::kWalkwayZ;
    const float length = 2.0f * MovingWalk::kSegmentLength;
    int samples = 0, changed = 0;
    for (int ix = -3; ix <= 3; ++ix) {
        const float x = 0.3f * static_cast<float>(ix);
        // Rows start 0.3 inside the belt and stop 0.3 before its end. A belt 4 long would give iz
        // = 0 to 13, as 3.55 fits under 3.7 and 3.8 does not.
        for (int iz = 0; 0.3f + 0.25f * static_cast<float>(iz) <= length - 0.3f; ++iz) {
            const float z = z0 + 0.3f + 0.25f * static_cast<float>(iz);
            const engine::Vec3 s = cam->WorldToScreenPoint(engine::Vec3(x, 0.06f, z));
            const int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
            // A positive depth means the point is in front of the camera; the other bounds keep
            // the pixel index below inside both buffers.
            ASSERT_TRUE(s.z > 0.0f && px >= 0 && py >= 0 && px < w && py < h)
                << "(" << x << ", " << z << ") is off screen at " << s.x << ", " << s.y;
            const std::size_t i = (static_cast<std::size_t>(py) * w + px) * 4;
            // The bytes widen to int before the subtraction, so a darker second shot gives a
            // negative value for abs. The fourth byte of the pixel is left out.
            const int diff = std::abs(first[i] - second[i]) +
                             std::abs(first[i + 1] - second[i + 1]) +
                             std::abs(first[i + 2] - second[i + 2]);
            ++samples;
            // Slight shading noise is not motion: a change of 10 in each of three channels sums to
            // 30 and does not count.
            changed += diff > 30;
        }
    }
    // At least a quarter of the points must change, without integer division: of 98 samples 25 are
    // enough (100 >= 98), 24 are not (96).
    EXPECT_GE(changed * 4, samples) << changed << " of " << samples << " points changed";
}

}  // namespace
