/*
 * Checks the geometry and draw commands produced for a canvas, without rendering them. The
 * ImageGeometry tests call BuildImagePieces on an image that belongs to no world and measure the
 * resulting quads with Area and Covered. The CanvasRendererTest cases set up widgets in a world,
 * have RenderRegistry fill a CanvasDrawList through Build, and read the quads and texts in it.
 * Command order is drawing order, bottom first, and positions in the commands are screen pixels.
 */
#include "engine/ui/CanvasRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/RenderRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

// Shoelace formula: half the absolute sum of the cross products of neighbouring corners. It works
// for either winding, and a quad with a repeated corner gives the area of the triangle.
float Area(const ImagePiece& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 u = p.corners[i], v = p.corners[(i + 1) % 4];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5f;
}

bool Inside(const ImagePiece& p, Vec2 at) {
    // Every piece is convex; the point is inside when no edge has it on the other side
    // (points on an edge count as inside).
    int sign = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 u = p.corners[i], v = p.corners[(i + 1) % 4];
        // A repeated corner makes an edge with no length, which has no sides to compare.
        if (glm::length(v - u) < 1e-6f) continue;
        const float cross = (v.x - u.x) * (at.y - u.y) - (v.y - u.y) * (at.x - u.x);
        // A point on the line of this edge is on neither side, so the other edges decide.
        if (std::abs(cross) < 1e-3f) continue;
        const int s = cross > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        // Remembers the side seen first instead of demanding a fixed one, so pieces of either
        // winding work.
        sign = s;
    }
    return true;
}

bool Covered(const std::vector<ImagePiece>& pieces, Vec2 at) {
    for (const ImagePiece& p : pieces)
        if (Inside(p, at)) return true;
    return false;
}

// Keeps the order of the list and passes over commands that are not quads, such as texts.
std::vector<Vec4> QuadColors(const CanvasDrawList& list) {
    std::vector<Vec4> out;
    for (const CanvasCommand& c : list.commands)
        if (const auto* q = std::get_if<CanvasQuad>(&c)) out.push_back(q->color);
    return out;
}

}  // namespace

TEST(ImageGeometry, FillsCoverTheirShareOfTheRectangleOnTheRightSide) {
    using M = Image::FillMethod;
    // Rectangles chosen so the angles land on corners or edge middles, where the share of
    // area is exact. `in` must be drawn, `out` must not.
    const struct {
        M method;
        int origin;
        bool clockwise;
        float amount;
        Rect rect;
        Vec2 in, out;
    } cases[] = {
        {M::Horizontal, 0, true, 0.25f, {0, 0, 100, 20}, {10, 10}, {40, 10}},
        {M::Horizontal, 1, true, 0.25f, {0, 0, 100, 20}, {90, 10}, {60, 10}},
        {M::Vertical, 0, true, 0.5f, {0, 0, 20, 100}, {10, 20}, {10, 70}},
        {M::Vertical, 1, true, 0.5f, {0, 0, 20, 100}, {10, 70}, {10, 20}},
        // From the bottom, clockwise: the lower-left quarter first.
        {M::Radial360, 0, true, 0.25f, {-50, -50, 100, 100}, {-30, -30}, {30, -30}},
        {M::Radial360, 0, false, 0.25f, {-50, -50, 100, 100}, {30, -30}, {-30, -30}},
        {M::Radial360, 2, true, 0.5f, {-50, -50, 100, 100}, {30, 0}, {-30, 0}},
        {M::Radial360, 1, true, 0.125f, {-50, -50, 100, 100}, {40, -10}, {40, 10}},
        {M::Radial360, 3, false, 0.75f, {-50, -50, 100, 100}, {30, 30}, {-30, 30}},
        {M::Radial180, 0, true, 0.5f, {0, 0, 200, 100}, {50, 50}, {150, 50}},
        {M::Radial180, 2, false, 0.25f, {0, 0, 200, 100}, {10, 60}, {150, 50}},
        {M::Radial90, 0, true, 0.5f, {0, 0, 100, 100}, {20, 60}, {60, 20}},
        {M::Radial90, 2, false, 0.5f, {0, 0, 100, 100}, {20, 90}, {90, 20}},
    };
    // The second row, for example, fills a quarter of 100×20 from the right: x 75 to 100, area
    // 500, with (90, 10) inside and (60, 10) outside. The radial row with amount 0.125 sweeps 45
    // degrees from the right edge's middle to the lower-right corner, a triangle of 1250 out of
    // 10000.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                          << c.origin << " amount " << c.amount);
        Image image;
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        std::vector<ImagePiece> pieces;
        BuildImagePieces(image, c.rect, pieces);
        float area = 0.0f;
        for (const ImagePiece& p : pieces)
            area += Area(p);
        // The areas are summed, so overlapping pieces would show up as too much. The area alone
        // cannot tell a fill from its mirror image; the two points below do that.
        EXPECT_NEAR(area, c.amount * c.rect.width * c.rect.height, 0.5f);
        EXPECT_TRUE(Covered(pieces, c.in));
        EXPECT_FALSE(Covered(pieces, c.out));
    }
}

TEST(ImageGeometry, UvsFollowTheSpritePartAndEmptyFillsDrawNothing) {
    Image image;
    image.sprite = std::make_shared<Sprite>();
    // The sprite uses the part of its texture from (0.5, 0) to (1, 0.25), given as position and
    // size.
    image.sprite->uv = {0.5f, 0.0f, 0.5f, 0.25f};
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.SetFillAmount(0.5f);
    std::vector<ImagePiece> pieces;
    BuildImagePieces(image, {-10, -10, 40, 20}, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    // The rectangle runs from x -10 to 30, so half of it ends at 10. Corner 0 is the lower left
    // and corner 2 the upper right.
    EXPECT_EQ(pieces[0].corners[2], Vec2(10, 10));
    EXPECT_NEAR(pieces[0].uvs[0].x, 0.5f, 1e-6f);
    // Halfway through the sprite's part: 0.5 + 0.5 × 0.5. The height is not cut, so v reaches the
    // full 0.25.
    EXPECT_NEAR(pieces[0].uvs[2].x, 0.75f, 1e-6f);
    EXPECT_NEAR(pieces[0].uvs[2].y, 0.25f, 1e-6f);

    pieces.clear();
    image.SetFillAmount(0.0f);
    // Two ways to have nothing to draw: an amount of zero, then a full amount on a rectangle with
    // no width.
    BuildImagePieces(image, {0, 0, 40, 20}, pieces);
    image.SetFillAmount(1.0f);
    BuildImagePieces(image, {0, 0, 0, 20}, pieces);
    EXPECT_TRUE(pieces.empty());
    image.fillMethod = Image::FillMethod::Radial360;
    // The exact area is 0.999 × 800 = 799.2. The tolerance of 2 allows for the missing sliver but
    // not for a lost wedge.
    image.SetFillAmount(0.999f);
    BuildImagePieces(image, {0, 0, 40, 20}, pieces);
    float area = 0.0f;
    for (const ImagePiece& p : pieces)
        area += Area(p);
    EXPECT_NEAR(area, 800.0f, 2.0f) << "an almost full radial fill has no gaps";
}

class CanvasRendererTest : public UiTest {
protected:
    CanvasDrawList Build() {
        // A new list for each call, so commands from an earlier build cannot mix with the later
        // ones.
        CanvasDrawList list;
        world.Get<RenderRegistry>().BuildCanvas(list);
        return list;
    }
};

TEST_F(CanvasRendererTest, CanvasesDrawBySortingOrderThenHierarchyAndSkipWhatIsHidden) {
    // Every visible widget gets its own colour, so the list of quad colours alone tells the
    // drawing order.
    const Vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), grey(0.5f, 0.5f, 0.5f, 1);
    Add("a", {100, 100}, {50, 50})->color = red;
    Image* b = Add("b", {100, 100}, {50, 50});
    b->color = green;
    // Three ways to be left out: an inactive object, a disabled component and a colour with zero
    // alpha.
    Add("hidden", {10, 10}, {5, 5})->gameObject().SetActive(false);
    Add("off", {10, 10}, {5, 5})->SetEnabled(false);
    Add("clear", {10, 10}, {5, 5})->color = Vec4(1, 1, 1, 0);

    // A second canvas made later but sorted under the first, and one made later on top.
    GameObject* under = world.CreateGameObject("Under");
    under->AddComponent<Canvas>()->sortingOrder = -1;
    Add("u", {10, 10}, {5, 5}, under)->color = blue;
    GameObject* over = world.CreateGameObject("Over");
    over->AddComponent<Canvas>();
    Add("o", {10, 10}, {5, 5}, over)->color = grey;

    EXPECT_EQ(QuadColors(Build()), (std::vector<Vec4>{blue, red, green, grey}));

    // Moves b in front of a among its siblings, so it is now drawn first and green comes before
    // red.
    b->transform().SetSiblingIndex(0);
    over->SetActive(false);
    EXPECT_EQ(QuadColors(Build()), (std::vector<Vec4>{blue, green, red}));
}

TEST_F(CanvasRendererTest, QuadsSitOnTheScreenAndGreyedButtonsUseTheDisabledColour) {
    // 540×960 screen: half the reference size, so canvas units are half pixels.
    Image* image = Add("Button", {200, 400}, {100, 60});
    // Doubling the width gives 200×60 units, which is 100×30 pixels around (100, 200): x 50 to 150
    // and y 185 to 215, as expected below.
    image->gameObject().transform().SetLocalScale(Vec3(2.0f, 1.0f, 1.0f));
    auto* button = image->gameObject().AddComponent<Button>();
    button->SetInteractable(false);
    const CanvasDrawList list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& q = std::get<CanvasQuad>(list.commands[0]);
    EXPECT_EQ(q.color, button->colors().disabledColor);
    EXPECT_NEAR(q.corners[0].x, 50.0f, 1e-3f);
    EXPECT_NEAR(q.corners[0].y, 185.0f, 1e-3f);
    EXPECT_NEAR(q.corners[2].x, 150.0f, 1e-3f);
    EXPECT_NEAR(q.corners[2].y, 215.0f, 1e-3f);
}

TEST_F(CanvasRendererTest, TextsArePlacedByTheirAlignmentAtTheCanvasScale) {
    const struct {
        TextAnchor anchor;
        Vec2 position;
        TextAlign align;
        TextVAlign valign;
    } cases[] = {
        {TextAnchor::UpperLeft, {50, 220}, TextAlign::Left, TextVAlign::Top},
        {TextAnchor::MiddleCenter, {100, 200}, TextAlign::Center, TextVAlign::Middle},
        {TextAnchor::LowerRight, {150, 180}, TextAlign::Right, TextVAlign::Bottom},
        {TextAnchor::UpperRight, {150, 220}, TextAlign::Right, TextVAlign::Top},
    };
    // The box is 100×40 pixels around (100, 200). The position in the command is the box's point
    // named by the anchor, so UpperLeft gives (50, 220) and LowerRight gives (150, 180).
    Text* text = Add<Text>("Label", {200, 400}, {200, 80});
    text->text = "继续挖矿";
    text->fontSize = 40;
    text->gameObject().AddComponent<Shadow>();
    for (const auto& c : cases) {
        text->alignment = c.anchor;
        const CanvasDrawList list = Build();
        // The shadow travels inside the text's own command and adds none of its own.
        ASSERT_EQ(list.commands.size(), 1u);
        const auto& t = std::get<CanvasText>(list.commands[0]);
        EXPECT_EQ(t.text, "继续挖矿");
        // Font size and wrap width are scaled like positions: 40 × 0.5 = 20 and 200 × 0.5 = 100.
        EXPECT_NEAR(t.pixelSize, 20.0f, 1e-4f);
        EXPECT_NEAR(t.wrapWidth, 100.0f, 1e-3f);
        EXPECT_NEAR(t.position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(t.position.y, c.position.y, 1e-3f);
        EXPECT_EQ(t.align, c.align);
        EXPECT_EQ(t.valign, c.valign);
        EXPECT_GT(t.shadowColor.a, 0.0f);
    }
    text->text.clear();
    EXPECT_TRUE(Build().commands.empty());
}
