/*
 * Checks how RectTransform turns anchors, pivot, size and anchored position into places on the
 * screen, and how Canvas picks its scale. Layout values are in canvas units; world positions and
 * corners are in screen pixels, so the canvas scale factor lies between the two. The Screen size
 * is shared static state, and a test that changes it calls Refresh so that the canvas takes it up
 * before anything is read.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

// Compares x and y and leaves z out, as the layout is flat.
void ExpectNear(Vec3 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(CanvasScale, FollowsTheScreenAgainstTheReferenceResolution) {
    struct Case {
        int width, height;
        float match, scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},  {540, 960, 0.0f, 0.5f},         {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f}, {720, 1280, 0.5f, 2.0f / 3.0f},
    };
    // A match of 0 follows the width and 1 the height: 1080×2400 gives 1080 / 1080 = 1 or 2400 /
    // 1920 = 1.25. In the last case both ratios are 2/3, so any blend of them gives the same
    // scale.
    for (const Case& c : cases) {
        World world;
        Screen::width = c.width;
        Screen::height = c.height;
        auto* canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
        canvas->matchWidthOrHeight = c.match;
        canvas->Refresh();
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        const Rect r = canvas->rectTransform()->rect();
        // The canvas rectangle times the scale must fill the screen again: at 1.25 it is 864×1920
        // units for 1080×2400 pixels.
        EXPECT_NEAR(r.width * c.scale, float(c.width), 1e-2f);
        EXPECT_NEAR(r.height * c.scale, float(c.height), 1e-2f);
    }
    // Screen outlives this test, so the size is put back for those that follow.
    Screen::width = 1080;
    Screen::height = 1920;
}

TEST_F(UiTest, AnchorsAndPivotPlaceElementsInScreenPixelsUnderAHalfScaleCanvas) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 lowerLeftPx, upperRightPx;
    };
    // The canvas is 1080×1920 units on a 540×960 screen.
    const Case cases[] = {
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100}, {50, 100}, {150, 150}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 100}, {485, 900}, {535, 950}},
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 200},
         {220, 430},
         {320, 530}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 120}, {20, 20}, {520, 80}},
        {"inset stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10}, {530, 950}},
    };
    // In "bottom strip" the anchors span 1080 units, and the size delta of -80 leaves a width of
    // 1000. The pivot at the bottom middle sits at (540, 40), giving 40..1040 × 40..160 units, or
    // 20..520 × 20..80 pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt =
            world.CreateGameObject(c.name, &root().transform())->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.position);
        const auto corners = rt->GetWorldCorners();
        ExpectNear(corners[0], c.lowerLeftPx);
        ExpectNear(corners[2], c.upperRightPx);
        // Reading the position back must return what was set, also where the anchors stretch the
        // element.
        EXPECT_NEAR(rt->anchoredPosition().x, c.position.x, 1e-3f);
        EXPECT_NEAR(rt->anchoredPosition().y, c.position.y, 1e-3f);
    }
}

TEST_F(UiTest, NestedElementsComposeTheirParentsScaleAndRotation) {
    Image* panel = Add("Panel", {540, 960}, {400, 200});
    panel->transform().SetLocalScale(Vec3(2, 2, 1));
    panel->transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    // Right edge, vertically centred, inside the panel.
    auto* rt = world.CreateGameObject("Badge", &panel->transform())->AddComponent<RectTransform>();
    rt->SetAnchors(Vec2(1.0f, 0.5f));
    rt->SetSizeDelta(Vec2(20, 20));
    rt->SetAnchoredPosition(Vec2(-10, 0));
    // Panel centre (270, 480) px; its +x turns to screen +y, 190 units × 2 × 0.5 px.
    const auto c = rt->GetWorldCorners();
    // The mean of two opposite corners is the centre whatever the rotation, so the order of the
    // turned corners does not matter.
    ExpectNear((c[0] + c[2]) * 0.5f, {270, 670});
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 670}));
    // This is where the badge would be if the panel's rotation were ignored: 190 pixels to the
    // right of its centre.
    EXPECT_FALSE(rt->ContainsScreenPoint({460, 480}));
}

TEST_F(UiTest, ChangingAParentsRectangleOrTheScreenKeepsAnchoredPositions) {
    Image* panel = Add("Panel", {540, 960}, {400, 400});
    auto* corner =
        world.CreateGameObject("Corner", &panel->transform())->AddComponent<RectTransform>();
    corner->SetAnchors(Vec2(1.0f));
    corner->SetPivot(Vec2(1.0f));
    corner->SetSizeDelta(Vec2(50, 50));
    corner->SetAnchoredPosition(Vec2(-10, -10));

    // The panel grows by 100 units on both sides of its centre. The child is anchored to the
    // upper-right corner, so it moves along on screen while its anchored position stays the same.
    panel->rectTransform()->SetSizeDelta(Vec2(600, 400));
    EXPECT_EQ(corner->anchoredPosition(), Vec2(-10, -10));
    ExpectNear(corner->GetWorldCorners()[2], {(540 + 300 - 10) * 0.5f, (960 + 200 - 10) * 0.5f});

    // A taller phone: the canvas becomes 1080×2400 units at scale 1.
    Screen::width = 1080;
    Screen::height = 2400;
    canvas->Refresh();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(panel->rectTransform()->anchoredPosition(), Vec2(540, 960));
    // The position in units is the same as before, but at scale 1 it is no longer halved: (830,
    // 1150) pixels instead of (415, 575).
    ExpectNear(corner->GetWorldCorners()[2], {540 + 300 - 10, 960 + 200 - 10});
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    Image* icon = Add("Icon", {0, 0}, {10, 10});
    icon->transform().SetPosition(Vec3(100, 50, 0));  // screen pixels
    // Pixels divided by the scale of 0.5 give units: (100, 50) becomes (200, 100), measured from
    // the lower-left anchor.
    EXPECT_NEAR(icon->rectTransform()->anchoredPosition().x, 200, 1e-3f);
    EXPECT_NEAR(icon->rectTransform()->anchoredPosition().y, 100, 1e-3f);
    icon->rectTransform()->SetAnchoredPosition(Vec2(1080, 1920));
    ExpectNear(icon->transform().position(), {540, 960});
}

}  // namespace
