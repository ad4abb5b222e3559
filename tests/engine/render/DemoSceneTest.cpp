/*
 * Runs the demo scene and its canvas through the App for ten frames, saves the last as a PNG and
 * checks pixels in it. Where to look is worked out from the scene itself: world positions are
 * projected through the main camera, and the canvas gives its corners and the bar's height. All
 * positions are in screen pixels from the lower left. Colours are compared loosely or by direction
 * where light and smoothing change them.
 */
#include <cstdio>
#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/platform/App.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/DemoCanvas.h"
#include "support/DemoScene.h"
#include "support/PngReader.h"
#include "support/TempDir.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace testing_render;
using testsupport::DemoCanvas;
using testsupport::DemoScene;

namespace {

// Cuts the position down to a whole pixel and ignores its z, so the result of WorldToScreenPoint()
// can be passed straight in.
Rgb PixelOf(const testing_png::Image& img, Vec3 screen) {
    const std::uint8_t* p = img.AtScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return {p[0], p[1], p[2]};
}

// Index of the block colour whose direction in RGB is closest to the pixel's.
int NearestBlockColour(Rgb c) {
    int best = -1;
    float bestCos = -1.0f;
    // Comparing directions leaves out brightness: a face lit at half strength, (100, 50, 25)
    // instead of (200, 100, 50), still has a cosine of 1 with its own colour.
    const Vec3 v = Normalized(Vec3(c.r, c.g, c.b));
    for (std::size_t i = 0; i < DemoScene::kBlockColors.size(); ++i) {
        const float cosine = glm::dot(v, Normalized(Vec3(DemoScene::kBlockColors[i])));
        if (cosine > bestCos) bestCos = cosine, best = static_cast<int>(i);
    }
    return best;
}

}  // namespace

TEST_F(RenderTest, DemoSceneScreenshotShowsSkyBarBlocksFloorFigureLabelAndButton) {
    DemoScene demo = DemoScene::Build(*world);
    DemoCanvas ui = DemoCanvas::Build(*world);
    App app(*world, platform);
    const testsupport::TempDir dir("mine-demo-scene");
    const std::string path = (dir / "shot.png").string();
    bool wrote = false;
    // The picture is taken before the frame is presented, as a back buffer's contents are not
    // guaranteed afterwards. The callback holds references to `wrote` and `path`, which outlive
    // the run below.
    app.SetBeforePresent([&] {
        if (app.framesStepped() == 10) wrote = renderer().WriteScreenshot(path);
    });
    ASSERT_EQ(app.Run(10), 10);
    ASSERT_TRUE(wrote);
    const int drawCalls = renderer().drawCalls();
    RecordProperty("drawCalls", drawCalls);
    std::printf("demo scene: %d draw calls, %d instances\n", drawCalls,
                renderer().stats().instances);
    EXPECT_GT(drawCalls, 5);
    EXPECT_LT(drawCalls, 20);

    const testing_png::Image img = testing_png::ReadFile(path);
    ASSERT_EQ(img.error, "");
    ASSERT_EQ(img.width, Screen::width);
    ASSERT_EQ(img.height, Screen::height);

    const float h = static_cast<float>(img.height);
    // The bar fills the top kBarHeight share of the screen, and y counts upwards, so its lower
    // edge lies at the remaining share.
    const float barBottom = h * (1.0f - DemoCanvas::kBarHeight);
    EXPECT_TRUE(Near(PixelOf(img, Vec3(4, barBottom - 6, 0)), ToRgb(DemoScene::kSkyColor)));
    const Vec4 bar = DemoCanvas::kBarColor;
    // Ordinary alpha blending: the bar's colour weighted by its alpha, plus the sky weighted by
    // what is left.
    const Vec4 overSky = bar * bar.a + DemoScene::kSkyColor * (1.0f - bar.a);
    EXPECT_TRUE(Near(PixelOf(img, Vec3(4, h - 3, 0)), ToRgb(overSky)));

    // The title's glyphs in the bar, and the button's face beside its label.
    int titlePixels = 0;
    for (int y = static_cast<int>(barBottom); y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgb c = PixelOf(img, Vec3(x, y, 0));
            // The limit on blue keeps white pixels out of the count, so yellowish glyphs alone
            // pass.
            if (c.r > 200 && c.g > 180 && c.b < 150) ++titlePixels;
        }
    }
    EXPECT_GT(titlePixels, 40);
    const std::array<Vec3, 4> face = ui.button->GetComponent<RectTransform>()->GetWorldCorners();
    // Corner 1 is the upper left one. Three pixels right and down from it lies inside the face and
    // clear of the label.
    EXPECT_TRUE(Near(PixelOf(img, face[1] + Vec3(3, -3, 0)), ToRgb(DemoCanvas::kButtonColor)));

    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The last block is left out. Writing i + 1 < size() also stays right for an empty list, where
    // size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < demo.blocks.size(); ++i) {
        const Vec3 at = cam->WorldToScreenPoint(demo.blocks[i]->transform().position());
        EXPECT_EQ(NearestBlockColour(PixelOf(img, at)), static_cast<int>(i)) << "block " << i;
    }
    const Rgb grass = PixelOf(img, Vec3(img.width / 2, 6, 0));
    // The margins between channels, unlike fixed values, allow for shading of the grass.
    EXPECT_GT(grass.g, grass.r + 40);
    EXPECT_GT(grass.g, grass.b + 80);

    const Transform* hat = demo.figure->transform().Find("Hat");
    ASSERT_NE(hat, nullptr);
    // The sample point is raised by 0.08 world units before projection, so it moves with the
    // camera's scale.
    const Rgb hatPixel = PixelOf(img, cam->WorldToScreenPoint(hat->position() + Vec3(0, 0.08f, 0)));
    EXPECT_GT(hatPixel.r, 180);
    EXPECT_GT(hatPixel.g, 130);
    EXPECT_LT(hatPixel.b, 90);

    // The label's glyphs: white pixels around where the label stands.
    const Vec3 label = cam->WorldToScreenPoint(demo.label->transform().position());
    int white = 0;
    // Searches a band 40 rows high across the full width, since the label's width on screen is not
    // known here.
    for (int y = static_cast<int>(label.y) - 20; y < static_cast<int>(label.y) + 20; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgb c = PixelOf(img, Vec3(x, y, 0));
            if (c.r > 235 && c.g > 235 && c.b > 235) ++white;
        }
    }
    EXPECT_GT(white, 150);
}
