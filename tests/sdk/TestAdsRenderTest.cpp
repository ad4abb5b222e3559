/*
 * Draws test ads over a plain background and compares single pixels of the frame with computed
 * colours. The fixture turns the sound off around the base render fixture and makes an SDK that
 * shows ads. The test opens a native ad first and a video second, so the second frame has the
 * video's backdrop blended over the ad beneath it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "sdk/LocalSdk.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace testing_render;

namespace {

class TestAdsRenderTest : public RenderTest {
protected:
    void SetUp() override {
        // Saved before the base set-up, which may fail: TearDown runs even then and puts this
        // value back.
        wasSoundOff = Audio::soundOff();
        Audio::SetSoundOff(true);
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        AddCamera(*world, background);
        Nuvo::LocalSdk::Options o;
        o.configFile = "/nonexistent/local_sdk.json";
        o.showAds = true;
        sdk = std::make_unique<Nuvo::LocalSdk>(o);
    }
    void TearDown() override {
        RenderTest::TearDown();
        Audio::SetSoundOff(wasSoundOff);
    }
    static Rgb Over(Vec4 c, Vec4 under) { return ToRgb(c * c.a + under * (1.0f - c.a)); }

    const Vec4 background{0.2f, 0.3f, 0.4f, 1.0f};
    bool wasSoundOff = false;
    std::unique_ptr<Nuvo::LocalSdk> sdk;
};

TEST_F(TestAdsRenderTest, AVideoCoversTheScreenAndANativeAdIsFramedAtItsRectangle) {
    // On the 270 × 480 screen: x 175, 50 from the top, 75 × 75 pixels.
    sdk->OpenYsAd("mini_video", 300, 300, 700, 200, 1080, 1920);
    Frame f = Draw(*world);
    const Rgb frame = ToRgb(Vec4(1.0f, 0.62f, 0.1f, 1.0f));
    // Rows count from the bottom: 480 - 50 - 75 = 355, and the last row is 355 + 74 = 429.
    EXPECT_TRUE(Near(f.At(175, 355), frame));  // lower-left corner
    EXPECT_TRUE(Near(f.At(249, 429), frame));  // upper-right corner
    EXPECT_TRUE(Near(f.At(212, 362), ToRgb(Vec4(0.97f, 0.94f, 0.86f, 1.0f))));
    EXPECT_TRUE(Near(f.At(174, 355), ToRgb(background)));
    EXPECT_TRUE(Near(f.At(175, 354), ToRgb(background)));

    sdk->OpenAd("gift_mfzs", [](Nuvo::ADResult, const Nuvo::ADParam&) {});
    f = Draw(*world);
    const Vec4 backdrop(0.05f, 0.06f, 0.09f, 0.97f);
    EXPECT_TRUE(Near(f.At(135, 20), Over(backdrop, background)));
    // The native ad's bottom edge seen through the backdrop: red is 0.05 * 0.97 + 1.0 * 0.03 =
    // 0.0785.
    EXPECT_TRUE(Near(f.At(212, 355), Over(backdrop, Vec4(1.0f, 0.62f, 0.1f, 1.0f))));
    // The screen area of the video, left of its title.
    EXPECT_TRUE(Near(f.At(20, 264), ToRgb(Vec4(0.15f, 0.19f, 0.29f, 1.0f))));
}

}  // namespace
