/*
 * Checks which VirtualCamera the CameraRig shows and how it moves the main Camera from one view to
 * the next. Each test builds a Scene, changes cameras through activation, priority or targets,
 * steps the world and reads the main camera's transform. Changes take effect in the step, and the
 * step's length is also the time by which a blend advances. With a blend of one second, a step of
 * 0.25 is a quarter of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;

namespace {

// Holds a world with one main Camera, which the rig drives. `world` must stay declared before
// `main`, because members are initialised in that order and `main` is created in the world.
struct Scene {
    World world;
    Camera* main = world.CreateGameObject("Main Camera")->AddComponent<Camera>();

    // The object is active from the start, so the order of Add() calls is also the order of
    // activation that settles ties.
    VirtualCamera* Add(const std::string& name, int priority, Vec3 position) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(position);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->priority = priority;
        return cam;
    }
    CameraRig& rig() { return world.Get<CameraRig>(); }
    float mainX() const { return main->transform().position().x; }
};

TEST(CameraRig, ShowsTheActiveCameraOfHighestPriorityAndTheLatestActivatedOnATie) {
    Scene scene;
    // Without a blend, one step is enough for the main camera to reach the live camera's position.
    scene.rig().defaultBlend = 0.0f;
    VirtualCamera* a = scene.Add("a", 10, Vec3(1, 0, 0));
    VirtualCamera* b = scene.Add("b", 20, Vec3(2, 0, 0));
    VirtualCamera* c = scene.Add("c", 20, Vec3(3, 0, 0));
    // Both return a closure to be run later. The camera pointer is captured by value, since the
    // parameter `v` is gone by then.
    auto on = [](VirtualCamera* v) { return [v] { v->gameObject().SetActive(true); }; };
    auto off = [](VirtualCamera* v) { return [v] { v->gameObject().SetActive(false); }; };

    // The cases share one scene and run in order, so each starts from the state the one before it
    // left. Inserting or reordering cases changes what the later ones expect.
    struct Case {
        const char* what;
        std::function<void()> act;
        VirtualCamera* live;
    };
    const std::vector<Case> cases = {
        {"b and c tie, c came last", [] {}, c},
        {"c off hands back to b", off(c), b},
        {"b off leaves the lower a", off(b), a},
        {"b on outranks a", on(b), b},
        {"c on again is now the latest of the tie", on(c), c},
        {"b off and on in one frame makes it the latest",
         [b] {
             // No step runs between these two calls, yet the reactivation must still count as the
             // latest and win the tie against c.
             b->gameObject().SetActive(false);
             b->gameObject().SetActive(true);
         },
         b},
        {"a disabled component takes no part",
         [b, c] {
             // The game objects stay active here, so this tests the component's own switch.
             b->SetEnabled(false);
             c->SetEnabled(false);
         },
         a},
        {"raising a's priority",
         [a, c] {
             // c is back with priority 20 and b is still disabled, so a wins by its 30 and not for
             // lack of rivals.
             c->SetEnabled(true);
             a->priority = 30;
         },
         a},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.act();
        scene.world.Step(1.0f / 60.0f);
        EXPECT_EQ(scene.rig().liveCamera(), k.live);
        EXPECT_FLOAT_EQ(scene.mainX(), k.live->transform().position().x);
    }

    for (VirtualCamera* v : {a, b, c})
        v->gameObject().SetActive(false);
    scene.world.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.rig().liveCamera(), nullptr);
    EXPECT_FLOAT_EQ(scene.mainX(), 1.0f);  // stays where the last view left it
}

TEST(CameraRig, CutsToTheFirstCameraAndBlendsToTheNextOverTheBlendTime) {
    Scene scene;
    scene.rig().defaultBlend = 1.0f;
    VirtualCamera* a = scene.Add("a", 10, Vec3(0, 0, 0));
    a->fieldOfView = 40.0f;
    VirtualCamera* b = scene.Add("b", 20, Vec3(10, 0, 0));
    b->transform().SetRotation(Euler(0, 90, 0));
    b->fieldOfView = 60.0f;
    b->gameObject().SetActive(false);
    // The rig has shown no camera yet, so it cuts to a despite the default blend of one second.
    scene.world.Step(0.25f);
    EXPECT_FLOAT_EQ(scene.mainX(), 0.0f);
    EXPECT_FALSE(scene.rig().isBlending());

    b->gameObject().SetActive(true);
    // The step that notices the new camera already advances the blend by its 0.25 seconds, so the
    // next one reaches the middle.
    scene.world.Step(0.25f);
    EXPECT_TRUE(scene.rig().isBlending());
    scene.world.Step(0.25f);  // halfway, where easing in and out is also halfway
    EXPECT_NEAR(scene.mainX(), 5.0f, 1e-4f);
    EXPECT_NEAR(scene.main->fieldOfView, 50.0f, 1e-4f);
    EXPECT_NEAR(Angle(scene.main->transform().rotation(), Euler(0, 45, 0)), 0.0f, 0.05f);
    scene.world.Step(0.25f);
    // Easing follows t * t * (3 - 2t), so t = 0.75 gives 0.84375, or x near 8.44.
    EXPECT_GT(scene.mainX(), 7.5f);  // eases in: past the linear three quarters
    EXPECT_LT(scene.mainX(), 10.0f);
    scene.world.Step(0.25f);
    EXPECT_FALSE(scene.rig().isBlending());
    EXPECT_FLOAT_EQ(scene.mainX(), 10.0f);
    EXPECT_FLOAT_EQ(scene.main->fieldOfView, 60.0f);

    // A camera's own blend time wins over the rig's; 0 cuts.
    a->blendInTime = 0.0f;
    // Priority 30 now outranks b's 20 and makes a live again.
    a->priority = 30;
    scene.world.Step(0.25f);
    EXPECT_FALSE(scene.rig().isBlending());
    EXPECT_FLOAT_EQ(scene.mainX(), 0.0f);
}

TEST(CameraRig, ABlendFollowsItsMovingTargetAndASwitchMidBlendStartsFromTheBlendedView) {
    Scene scene;
    scene.rig().defaultBlend = 1.0f;
    scene.Add("a", 10, Vec3(0, 0, 0));
    VirtualCamera* b = scene.Add("b", 20, Vec3(0, 0, 0));
    GameObject* target = scene.world.CreateGameObject("target");
    target->transform().SetPosition(Vec3(10, 0, 0));
    b->SetFollow(&target->transform());
    b->gameObject().SetActive(false);
    scene.world.Step(0.25f);

    b->gameObject().SetActive(true);
    scene.world.Step(0.25f);
    scene.world.Step(0.25f);
    EXPECT_NEAR(scene.mainX(), 5.0f, 1e-4f);
    target->transform().SetPosition(Vec3(20, 0, 0));
    scene.world.Step(0.25f);
    // The blend's end is read anew at each step. The start is x 0 and the target now stands at 20,
    // so the view is at 20 * 0.84375 = 16.875.
    const float eased = 0.75f * 0.75f * (3.0f - 2.0f * 0.75f);
    EXPECT_NEAR(scene.mainX(), 20.0f * eased, 1e-3f);

    const float from = scene.mainX();
    b->gameObject().SetActive(false);
    scene.world.Step(0.5f);
    EXPECT_TRUE(scene.rig().isBlending());
    // Camera a stands at x 0, and half of the new blend has passed, so x is 16.875 / 2 = 8.4375.
    // Starting from b's own position would give 10 and show as a jump.
    EXPECT_NEAR(scene.mainX(), from * 0.5f, 1e-3f);
}

TEST(CameraRig, AFollowingCameraKeepsItsOffsetInWorldOrTargetAxesAndLooksAtItsTarget) {
    Scene scene;
    VirtualCamera* cam = scene.Add("follow", 10, Vec3(0, 0, 0));
    GameObject* target = scene.world.CreateGameObject("avatar");
    target->transform().SetPosition(Vec3(1, 2, 3));
    target->transform().SetRotation(Euler(0, 90, 0));  // faces +x
    cam->SetFollow(&target->transform());
    cam->SetLookAt(&target->transform());
    cam->followOffset = Vec3(0, 5, -10);

    scene.world.Step(1.0f / 60.0f);
    const Vec3 world = scene.main->transform().position();
    // The offset is added in world axes, whatever way the target faces: (1, 2, 3) + (0, 5, -10) =
    // (1, 7, -7).
    EXPECT_NEAR(glm::length(world - Vec3(1, 7, -7)), 0.0f, 1e-4f);
    const Vec3 toTarget = glm::normalize(Vec3(1, 2, 3) - world);
    EXPECT_NEAR(glm::dot(scene.main->transform().forward(), toTarget), 1.0f, 1e-4f);

    cam->offsetSpace = VirtualCamera::OffsetSpace::Target;  // behind and above the avatar
    scene.world.Step(1.0f / 60.0f);
    // The target's 90 degree turn carries the offset (0, 5, -10) to (-10, 5, 0), and adding (1, 2,
    // 3) gives (-9, 7, 3).
    EXPECT_NEAR(glm::length(scene.main->transform().position() - Vec3(-9, 7, 3)), 0.0f, 1e-4f);

    // A destroyed target is no target: the camera stays where it last was.
    Destroy(target);
    scene.world.Step(1.0f / 60.0f);
    // The second step shows that the position holds and was not just left over from the step in
    // which the target went.
    scene.world.Step(1.0f / 60.0f);
    EXPECT_EQ(cam->follow(), nullptr);
    EXPECT_NEAR(glm::length(scene.main->transform().position() - Vec3(-9, 7, 3)), 0.0f, 1e-4f);
}

TEST(CameraRig, ADestroyedLiveCameraHandsTheViewBackWithABlend) {
    Scene scene;
    scene.rig().defaultBlend = 1.0f;
    scene.Add("a", 10, Vec3(0, 0, 0));
    VirtualCamera* b = scene.Add("b", 20, Vec3(8, 0, 0));
    scene.world.Step(0.25f);
    EXPECT_FLOAT_EQ(scene.mainX(), 8.0f);
    Destroy(&b->gameObject());
    scene.world.Step(0.5f);
    // The destroyed camera can no longer supply a view, so the blend starts from the last one
    // shown: halfway from 8 to 0 is 4.
    EXPECT_NEAR(scene.mainX(), 4.0f, 1e-3f);
}

}  // namespace
