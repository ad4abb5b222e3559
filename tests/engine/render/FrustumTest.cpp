/*
 * Checks the two halves of view culling: Intersects(), which tests a box given by centre and half
 * size against the camera's view, and Transform(), which turns a model's local box into the
 * axis-aligned world box around it. The first is tried on boxes around each kind of border, the
 * second by moving all eight corners by hand.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// A camera at (0, 0, -10) looking along +z, 60° high, square, seeing 0.3 to 500 units ahead.
Frustum CameraView() {
    // The world ends with this function. The Frustum is built from the matrix product alone, so it
    // can be returned.
    World world;
    auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
    cam->transform().SetPosition(Vec3(0, 0, -10));
    return Frustum(cam->projectionMatrix(1.0f) * cam->viewMatrix());
}

}  // namespace

TEST(Frustum, BoxesInsideOrTouchingTheViewAreSeenAndOnlyThoseWhollyOutsideAreNot) {
    const Frustum view = CameraView();
    struct Case {
        const char* what;
        Vec3 center, half;
        bool seen;
    };
    // At 10 units ahead the view reaches tan(30°) * 10 ≈ 5.77 units to each side.
    const Case cases[] = {
        {"in the middle", Vec3(0), Vec3(0.5f), true},
        {"near the right edge", Vec3(5.5f, 0, 0), Vec3(0.5f), true},
        {"just past the right edge", Vec3(7.0f, 0, 0), Vec3(0.5f), false},
        {"straddling the top edge", Vec3(0, 6.0f, 0), Vec3(0.5f), true},
        {"wholly below", Vec3(0, -8.0f, 0), Vec3(1.0f), false},
        {"behind the camera", Vec3(0, 0, -12.0f), Vec3(1.0f), false},
        {"around the camera", Vec3(0, 0, -10.0f), Vec3(1.0f), true},
        {"beyond the far plane", Vec3(0, 0, 600.0f), Vec3(10.0f), false},
        {"a wide floor reaching in from the side", Vec3(-30, 0, 0), Vec3(25.0f, 0.1f, 5.0f), true},
    };
    // Some cases by numbers: the box at x 5.5 begins at 5.0, inside the 5.77, while the one at 7.0
    // begins at 6.5 and is out even at its far face, where the view reaches about 6.06. The floor
    // ends at -30 + 25 = -5 and so reaches in, though its centre is far outside.
    for (const Case& c : cases)
        EXPECT_EQ(view.Intersects(c.center, c.half), c.seen) << c.what;
}

TEST(Frustum, AMovedTurnedAndScaledBoxKeepsAllItsCornersInsideItsWorldBox) {
    const Mat4 model = TRS(Vec3(3, -1, 2), Euler(0, 45, 30), Vec3(2, 1, 0.5f));
    const Vec3 localCenter(0.2f, 0.5f, 0), localHalf(0.5f, 1.0f, 0.25f);
    Vec3 center, half;
    Frustum::Transform(model, localCenter, localHalf, center, half);
    // The three bits of i choose the sign on each axis, so 0 to 7 covers the eight corners: i = 5
    // gives (+1, -1, +1).
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            localCenter + Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * localHalf;
        const Vec3 w = Vec3(model * Vec4(corner, 1.0f));
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(std::abs(w[a] - center[a]), half[a] + 1e-4f) << "corner " << i;
        }
    }
    // Tight: some corner reaches each face of the box.
    Vec3 reach(0.0f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            localCenter + Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * localHalf;
        reach = glm::max(reach, glm::abs(Vec3(model * Vec4(corner, 1.0f)) - center));
    }
    // Together with the check above this pins the box exactly: no corner sticks out, and no side
    // is larger than needed.
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(reach[a], half[a], 1e-4f);
}
