/*
 * Encodes RGBA images with PngWriter and decodes them with the test's own reader, so that row
 * order and pixel bytes are checked on the way out and back. Bad input must give an empty result
 * or false.
 */
#include <gtest/gtest.h>

#include "support/PngReader.h"

using namespace engine;

TEST(PngWriter, EncodedImagesReadBackPixelForPixelInTopDownOrder) {
    // 3 × 2, bottom-up rows: bottom red green blue, top white black grey. And one image
    // large enough to need several deflate blocks.
    const std::vector<std::uint8_t> small = {255, 0, 0,   255, 0,   255, 0,   255,
                                             0,   0, 255, 255, 255, 255, 255, 255,
                                             0,   0, 0,   255, 128, 128, 128, 128};
    const testing_png::Image a =
        testing_png::Decode(PngWriter::Encode(3, 2, small.data(), small.size(), true));
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(a.width, 3);
    ASSERT_EQ(a.height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(a.rgba.begin(), a.rgba.begin() + 12),
              std::vector<std::uint8_t>(small.begin() + 12, small.end()));
    // AtScreen counts rows from the bottom, unlike the rgba bytes above: (1, 0) is the green
    // pixel, whose second byte is 255, where the black one above it has 0.
    EXPECT_EQ(a.AtScreen(0, 0)[0], 255);
    EXPECT_EQ(a.AtScreen(1, 0)[1], 255);

    std::vector<std::uint8_t> big(std::size_t{300} * 200 * 4);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    const testing_png::Image b =
        testing_png::Decode(PngWriter::Encode(300, 200, big.data(), big.size(), false));
    ASSERT_EQ(b.error, "");
    EXPECT_EQ(b.rgba, big);
}

TEST(PngWriter, RefusesBadSizesAndUnwritablePaths) {
    const std::vector<std::uint8_t> px(16, 0);
    EXPECT_TRUE(PngWriter::Encode(0, 2, px.data(), px.size(), true).empty());
    // The 16 bytes hold a 2 × 2 image, while 4 × 4 needs 64. The Write below passes a fitting 2 ×
    // 2, which leaves the path as the reason to fail.
    EXPECT_TRUE(PngWriter::Encode(4, 4, px.data(), px.size(), true).empty()) << "too short";
    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x.png", 2, 2, px, true));
    EXPECT_EQ(PngWriter::Crc32(reinterpret_cast<const std::uint8_t*>("IEND"), 4), 0xAE426082u);
}
