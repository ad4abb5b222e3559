/*
 * Draws whole frames with the real renderer and reads pixels back to check what the canvas puts on
 * screen. SetUp makes a canvas whose units equal the pixels of the frame, so the numbers given to
 * Add can be compared directly with those given to Frame::At, with y growing upwards. The tests
 * fill the world with widgets, call Draw, and then sample single points or count pixels in an
 * area. The last one compares upload counters between two draws instead of looking at pixels.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace testing_render;

namespace {

class CanvasRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code below would go on to use a world that may not be there.
        if (HasFatalFailure()) return;
        GameObject* go = world->CreateGameObject("Canvas");
        canvas = go->AddComponent<Canvas>();
        canvas->referenceResolution = Vec2(270.0f, 480.0f);  // one canvas unit per pixel
    }
    // With both anchors at the lower-left corner, the anchored position is measured from the
    // canvas origin and the size delta is the full size.
    template <class W = Image>
    W* Add(Vec2 centre, Vec2 size) {
        GameObject* go = world->CreateGameObject("Widget", &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(Vec2(0.0f));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return go->AddComponent<W>();
    }
    Rgb Background() const { return ToRgb(world->Find<Renderer>()->clearColor); }

    Canvas* canvas = nullptr;
};

// The colour expected when c is blended over an opaque background: an alpha of 0.25 takes a
// quarter of c and three quarters of the background.
Rgb Over(Vec4 c, Vec4 background) {
    return ToRgb(c * c.a + background * (1.0f - c.a));
}

}  // namespace

TEST_F(CanvasRenderTest, ImagesFillsGreyedButtonsAndChineseTextShowOnScreen) {
    const Vec4 red(0.9f, 0.1f, 0.1f, 1.0f), green(0.1f, 0.8f, 0.2f, 1.0f);
    Add({50, 430}, {60, 60})->color = red;

    auto texture = std::make_shared<Texture>();
    texture->Resize(2, 1);
    // Without smoothing the two texels keep a hard edge. The sprite spans x 110 to 190 and changes
    // colour at 150, so the samples at 125 and 175 read pure colours.
    texture->smooth = false;
    texture->repeat = false;
    const std::uint8_t yellow[4] = {250, 220, 20, 255}, blue[4] = {20, 60, 240, 255};
    std::copy(yellow, yellow + 4, texture->Pixel(0, 0));
    std::copy(blue, blue + 4, texture->Pixel(1, 0));
    Image* sprite = Add({150, 430}, {80, 40});
    sprite->sprite = std::make_shared<Sprite>(Sprite{"TwoTone", texture});

    // The bar spans x 35 to 235 and its fill ends at 135, between the samples at 60 and 200.
    Image* bar = Add({135, 350}, {200, 30});
    bar->color = green;
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);

    // The timer spans 160..240 × 210..290 and the filled quarter is 160..200 × 210..250. The
    // sample at (185, 265) lies in the next quarter clockwise, so it catches a fill that runs too
    // far.
    Image* timer = Add({200, 250}, {80, 80});
    timer->color = red;
    timer->type = Image::Type::Filled;
    timer->SetFillAmount(0.25f);  // radial, from the bottom, clockwise: the lower-left quarter

    Image* greyed = Add({70, 250}, {100, 50});
    greyed->gameObject().AddComponent<Button>()->SetInteractable(false);

    Text* text = Add<Text>({135, 120}, {260, 60});
    text->text = "继续挖矿";
    text->fontSize = 40;
    text->color = Vec4(1.0f);
    text->alignment = TextAnchor::MiddleCenter;

    const Frame f = Draw(*world);
    const Rgb bg = Background();
    EXPECT_TRUE(Near(f.At(50, 430), ToRgb(red)));
    EXPECT_TRUE(Near(f.At(125, 430), {250, 220, 20}));
    EXPECT_TRUE(Near(f.At(175, 430), {20, 60, 240}));
    EXPECT_TRUE(Near(f.At(60, 350), ToRgb(green)));
    EXPECT_TRUE(Near(f.At(200, 350), bg)) << "the bar is only half filled";
    EXPECT_TRUE(Near(f.At(185, 235), ToRgb(red)));
    EXPECT_TRUE(Near(f.At(215, 265), bg));
    EXPECT_TRUE(Near(f.At(185, 265), bg));
    const Vec4 disabled = ColorBlock{}.disabledColor;
    EXPECT_TRUE(Near(f.At(70, 250), Over(disabled, world->Get<Renderer>().clearColor)));

    // The glyphs: white strokes with the background between them, inside the text's box.
    int white = 0, inside = 0;
    // Scans exactly the text's 260×60 box, 15600 pixels. The threshold of 240 leaves out the
    // blended edges of strokes.
    for (int y = 90; y < 150; ++y) {
        for (int x = 5; x < 265; ++x) {
            const Rgb c = f.At(x, y);
            ++inside;
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
        }
    }
    EXPECT_GT(white, 300);
    // At most a third, 5200 pixels, may be white: a solid block in place of glyphs would pass the
    // lower limit but fail here.
    EXPECT_LT(white, inside / 3);
    // Row 80 is 10 pixels below the text's box and clear of the other widgets, so anything found
    // here has spilled out of the text.
    for (int x = 0; x < 270; ++x)
        EXPECT_TRUE(Near(f.At(x, 80), bg)) << "nothing below the text at x " << x;
}

// A world label (a zone's sign) is part of the 3D view: the screen canvas covers it.
TEST_F(CanvasRenderTest, AWorldLabelLiesUnderTheCanvas) {
    AddCamera(*world);
    GameObject* sign = world->CreateGameObject("Sign");
    auto* label = sign->AddComponent<WorldLabel>();
    label->text = "升级升级";
    label->fontSize = 1.2f;
    label->color = Vec4(1.0f, 1.0f, 0.0f, 1.0f);
    // A fully transparent shadow leaves the yellow strokes as the one thing to count.
    label->shadowColor = Vec4(0.0f);
    // An opaque HUD pill over the left half of the sign.
    const Vec4 red(0.9f, 0.1f, 0.1f, 1.0f);
    // The pill covers x 0 to 140 and y 160 to 320, which includes all the rows scanned below.
    Add({70, 240}, {140, 160})->color = red;
    const Frame f = Draw(*world, 2);
    int underPill = 0, beside = 0;
    for (int y = 200; y < 280; ++y) {
        for (int x = 0; x < 270; ++x) {
            const Rgb c = f.At(x, y);
            // Counts yellow pixels. The red pill fails the test on green, at about 26 of 255, so
            // it is never taken for the sign.
            if (!(c.r > 200 && c.g > 200 && c.b < 80)) continue;
            (x < 140 ? underPill : beside) += 1;
        }
    }
    // Needed beside the zero check below, which would also hold if the sign were not drawn at all.
    EXPECT_GT(beside, 50) << "the sign is drawn";
    EXPECT_EQ(underPill, 0) << "the sign shows through the pill";
}

TEST_F(CanvasRenderTest, NewGlyphsOfAFrameReachTheGpuInOneUpload) {
    const char* texts[] = {"金币", "钻石", "商店", "设置", "关卡"};
    for (int i = 0; i < 5; ++i) {
        Text* text = Add<Text>({135, 60.0f + 80.0f * static_cast<float>(i)}, {260, 60});
        text->text = texts[i];
        text->fontSize = 40;
    }
    Draw(*world);                                         // the font and its atlas are made
    const char* rare[] = {"鑫", "矗", "犇", "淼", "焱"};  // in no other test
    for (int i = 0; i < 5; ++i) {
        Text* text = Add<Text>({60, 60.0f + 80.0f * static_cast<float>(i)}, {100, 60});
        text->text = rare[i];
        text->fontSize = 40;
    }
    // Taken after the first draw, so the glyphs of the common words are already in the count and
    // just the five rare ones are added.
    const int glyphs = Font::Default()->glyphCount();
    // The glyphs reach the GPU as their own texture or inside the canvas's atlas.
    auto sent = [this] { return renderer().cache().uploads() + renderer().canvasAtlas().copies(); };
    // The sum of both counters is compared, so the result does not depend on which of the two ways
    // the glyphs take.
    const int before = sent();
    // The five earlier texts are drawn again too, but their glyphs are known and must not cause an
    // upload.
    Draw(*world);
    EXPECT_EQ(Font::Default()->glyphCount(), glyphs + 5);
    EXPECT_EQ(sent(), before + 1) << "five texts, each with a new glyph";
}
