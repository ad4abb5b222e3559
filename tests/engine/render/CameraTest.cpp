/*
 * Checks that Camera maps world points to screen pixels, counted from the lower left with the
 * distance ahead as z, and back again.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;

TEST(Camera, WorldToScreenPutsTheLookedAtPointMidScreenAndRightIsRight) {
    World world;
    Screen::width = 1080;
    Screen::height = 1920;
    auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
    cam->transform().SetPosition(Vec3(0, 0, -10));
    EXPECT_EQ(Camera::main(), cam);

    const Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 0));
    EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(1, 0, 0)).x, 540.0f);
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(0, 1, 0)).y, 960.0f);

    // The way back needs the z of the first call, here 13 units ahead; x and y alone would fix a
    // ray, not a point.
    const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(Vec3(2, -1, 3)));
    EXPECT_NEAR(back.x, 2.0f, 1e-3f);
    EXPECT_NEAR(back.y, -1.0f, 1e-3f);
    EXPECT_NEAR(back.z, 3.0f, 1e-3f);
}
