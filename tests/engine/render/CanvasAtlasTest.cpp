/*
 * Checks that the smaller mipmap levels CanvasAtlas keeps for its texture equal those OpenGL makes
 * from the whole of level 0. Pictures go in through BeginFrame() and Place(), Upload() yields the
 * texture, and its levels are read back through a framebuffer. The comparison is repeated after
 * one picture changes, when the atlas copies that picture alone.
 */
#include "engine/render/CanvasAtlas.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/GlFixture.h"

namespace {

using engine::CanvasAtlas;
using engine::Texture;
using engine::Vec4;

// Counts level 0 too, so levels 1 to 3 are compared. A texel of level 3 covers a block of 8 by 8
// texels of level 0.
constexpr int kLevels = 4;

// The same seed gives the same picture, so failures repeat. Each byte comes from the top bits of
// the generator's state, since its low bits have short cycles; the unsigned overflow is well
// defined.
std::shared_ptr<Texture> Noise(int width, int height, unsigned seed) {
    auto t = std::make_shared<Texture>();
    t->Resize(width, height);
    for (std::uint8_t& v : t->rgba) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<std::uint8_t>(seed >> 24);
    }
    return t;
}

// Level `level` of `texture`, RGBA, rows bottom up.
std::vector<std::uint8_t> ReadLevel(GLuint texture, int level) {
    const int side = CanvasAtlas::kSize >> level;
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
    // OpenGL ES has no call that reads a texture back, so the level is attached to a framebuffer
    // and read from there.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture,
                           level);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fb);
    return rgba;
}

// The mipmaps glGenerateMipmap makes of `level0`.
std::vector<std::vector<std::uint8_t>> FullMipmaps(const std::vector<std::uint8_t>& level0) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexStorage2D(GL_TEXTURE_2D, kLevels, GL_RGBA8, CanvasAtlas::kSize, CanvasAtlas::kSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, CanvasAtlas::kSize, CanvasAtlas::kSize, GL_RGBA,
                    GL_UNSIGNED_BYTE, level0.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
    glGenerateMipmap(GL_TEXTURE_2D);
    std::vector<std::vector<std::uint8_t>> levels;
    for (int level = 1; level < kLevels; ++level)
        levels.push_back(ReadLevel(t, level));
    glDeleteTextures(1, &t);
    return levels;
}

// Different sizes yield 256, more than two bytes can ever differ, so a mismatch fails whatever
// tolerance the caller sets.
int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::abs(int{a[i]} - int{b[i]}));
    return a.size() == b.size() ? worst : 256;
}

class CanvasAtlasTest : public testing_gl::GlTest {};

TEST_F(CanvasAtlasTest, CoarserLevelsMatchAFullMipmapAfterEveryChange) {
    CanvasAtlas atlas;
    // Odd sizes, so that slots end inside a block of the coarsest level.
    std::vector<std::shared_ptr<Texture>> pictures = {Noise(37, 21, 1), Noise(64, 64, 2),
                                                      Noise(5, 90, 3), Noise(300, 11, 4)};
    // Places every picture, changed or not, as a frame that draws them all would. A failed ASSERT
    // leaves this lambda, not the test.
    auto placeAll = [&] {
        atlas.BeginFrame();
        for (const auto& p : pictures) {
            Vec4 rect;
            ASSERT_TRUE(atlas.Place(p, rect));
        }
    };
    auto check = [&](const char* when) {
        const GLuint id = atlas.Upload();
        // The reference is made from the atlas's own level 0, so the check does not depend on
        // where the pictures were placed. `wanted` starts at level 1, hence the index level - 1.
        const std::vector<std::vector<std::uint8_t>> wanted = FullMipmaps(ReadLevel(id, 0));
        // Drivers round each level their own way; two levels of that may add up to 2.
        for (int level = 1; level < kLevels; ++level)
            EXPECT_LE(LargestDifference(ReadLevel(id, level), wanted[level - 1]), 2)
                << "level " << level << " " << when;
    };
    placeAll();
    check("after the first copies");

    // A later change sends one picture again; the others' levels must stay as they were.
    const auto repainted = Noise(37, 21, 99);
    // The Texture object stays the same; the raised version marks its pixels as new.
    pictures[0]->rgba = repainted->rgba;
    ++pictures[0]->version;
    placeAll();
    check("after one picture changed");
    // Four first copies and one for the changed picture: the three others were placed again
    // without being copied.
    EXPECT_EQ(atlas.copies(), 5);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
