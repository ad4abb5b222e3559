#include "game/ui/HudArt.h"

#include <gtest/gtest.h>

using engine::Vec2;
using engine::Vec4;

namespace {

const Vec4 kTop(0.9f, 0.6f, 0.2f, 1.0f);
const Vec4 kBottom(0.7f, 0.4f, 0.1f, 1.0f);
const Vec4 kRim(0.3f, 0.2f, 0.1f, 1.0f);

TEST(HudArt, PicturesAreSharedByTheirParametersAndPaintedOnlyWhenFirstWanted) {
    const auto panel = HudArt::Panel(Vec2(200, 120), 24.0f, kTop, kBottom, 4.0f, kRim);
    EXPECT_EQ(panel, HudArt::Panel(Vec2(200, 120), 24.0f, kTop, kBottom, 4.0f, kRim));
    EXPECT_NE(panel, HudArt::Panel(Vec2(200, 122), 24.0f, kTop, kBottom, 4.0f, kRim));
    EXPECT_EQ(HudArt::CoinIcon(), HudArt::CoinIcon());

    engine::Texture& tex = *panel->texture;
    EXPECT_TRUE(tex.rgba.empty());  // nothing drew it yet
    ASSERT_TRUE(tex.paint);
    const auto version = tex.version;
    tex.Paint();
    EXPECT_FALSE(tex.paint);
    EXPECT_GT(tex.version, version);  // a renderer that saw it before uploads it again
    ASSERT_EQ(tex.width, 100);        // half resolution
    ASSERT_EQ(tex.height, 60);
    ASSERT_EQ(tex.rgba.size(), 100u * 60u * 4u);
    EXPECT_EQ(tex.Pixel(0, 0)[3], 0);                       // outside the rounded corner
    EXPECT_EQ(tex.Pixel(50, 30)[3], 255);                   // the face is opaque
    EXPECT_EQ(tex.Pixel(50, 0)[0], 77);                     // the rim at the bottom edge
    EXPECT_GT(tex.Pixel(50, 50)[0], tex.Pixel(50, 10)[0]);  // lighter towards the top

    const std::vector<std::uint8_t> once = tex.rgba;
    tex.Paint();  // painted once: a second call changes nothing
    EXPECT_EQ(tex.rgba, once);
}

}  // namespace
