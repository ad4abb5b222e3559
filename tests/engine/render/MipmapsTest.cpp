/*
 * Checks the halving step that builds mip levels twice: on bytes worked out by hand, and through
 * the renderer, where a distant checkerboard has to blend into its average colour.
 */
#include "engine/render/Mipmaps.h"

#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace testing_render;

TEST(Mipmaps, HalvingAveragesEachTwoByTwoBlockRoundedToNearest) {
    // Halves round up. In the first case red is (0+1+0+1)/4 = 0.5, giving 1, blue is 765/4 =
    // 191.25, giving 191, and alpha is 510/4 = 127.5, giving 128.
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::uint8_t> rgba;
        int outWidth, outHeight;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"2 × 2 to 1",
         2,
         2,
         {0, 10, 255, 255, 1, 10, 255, 0, 0, 10, 255, 255, 1, 11, 0, 0},
         1,
         1,
         {1, 10, 191, 128}},
        {"a row of 2 keeps its height of 1",
         2,
         1,
         {0, 0, 0, 255, 255, 101, 3, 255},
         1,
         1,
         {128, 51, 2, 255}},
        {"an odd last column is left out",
         3,
         1,
         {10, 0, 0, 0, 20, 0, 0, 0, 200, 0, 0, 0},
         1,
         1,
         {15, 0, 0, 0}},
        {"4 × 1 to 2 × 1",
         4,
         1,
         {0, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0},
         2,
         1,
         {2, 0, 0, 0, 9, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out;
        int w = 0, h = 0;
        HalveRgba(c.rgba.data(), c.width, c.height, out, w, h);
        EXPECT_EQ(w, c.outWidth) << c.what;
        EXPECT_EQ(h, c.outHeight) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST_F(RenderTest, ASmoothTextureSeenFromAfarShowsTheAverageOfItsTexels) {
    AddCamera(*world, Vec4(0, 0, 0, 1));
    auto checker = std::make_shared<Texture>();
    checker->Resize(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = checker->Pixel(x, y);
            const bool white = (x + y) % 2 == 0;
            // Red is constant while green and blue alternate between 255 and 0, so the average is
            // 127.5, or 128 once rounded. Sampling the full-size level instead would show pure
            // white or pure red texels.
            p[0] = 255;
            p[1] = p[2] = white ? 255 : 0;
        }
    // 64 texels across a few pixels: only the small levels can be sampled.
    MeshRenderer* box = AddBox(*world, Vec3(0.1f), Vec3(0), Vec4(1));
    box->material().mainTexture = checker;
    EXPECT_TRUE(Near(Draw(*world).At(135, 240), Rgb{255, 128, 128}, 6));
}
