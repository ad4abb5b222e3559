/*
 * Paints pictures in memory by laying patterns, shapes and letters over one RGBA buffer. Shapes
 * pass a coverage function to Shade, which asks it about each pixel centre near the shape and
 * hands the answer to Blend; Fill and Desaturate write the bytes directly. The drawing calls
 * return the painter, so they chain, and their order matters because later marks go over earlier
 * ones. Build copies the buffer into a texture, while Later wraps a painting function that runs
 * when the texture's paint step is called.
 */
#include "game/art/TexturePainter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {

namespace {

// Clamps before converting, as a value above 1 would not fit in a byte, and rounds to the nearest
// step: 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A pixel centre right on the edge gets 0.5, one half a pixel inside gets 1 and one half a pixel
// outside gets 0.
float Smooth(float d) {
    // Signed distance in pixels (negative inside) to coverage, one pixel of soft edge.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Mixes the bits of x so that neighbouring inputs give unrelated results. It relies on unsigned
// 32-bit wrap-around and has no state, so a seed paints the same picture on each run.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Rows of the 5×7 font, top row first, bit 4 = leftmost column.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
constexpr Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'+', {0, 4, 4, 31, 4, 4, 0}},       {'x', {0, 0, 17, 10, 4, 10, 17}},
};

}  // namespace

TexturePainter::TexturePainter(int width, int height, Vec4 background) {
    // A size of at least 1 by 1 keeps the divisions by width and height in the patterns valid.
    tex_.Resize(std::max(1, width), std::max(1, height));
    Fill(background);
}

// Lays a colour over a pixel with alpha that is not premultiplied. Pixels outside the picture are
// dropped, so shapes may hang over the edge.
void TexturePainter::Blend(int x, int y, Vec4 color, float coverage) {
    if (x < 0 || y < 0 || x >= tex_.width || y >= tex_.height || coverage <= 0.0f) return;
    std::uint8_t* p = tex_.Pixel(x, y);
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    const float dstA = p[3] / 255.0f;
    const float outA = a + dstA * (1.0f - a);
    for (int k = 0; k < 3; ++k) {
        const float dst = p[k] / 255.0f;
        // Dividing by the resulting alpha keeps colours pure on a clear background: white at alpha
        // 0.5 over alpha 0 stays white, with alpha 0.5. If both alphas are 0 there is nothing to
        // divide by, and the colour becomes black.
        const float mixed = outA > 0.0f ? (color[k] * a + dst * dstA * (1.0f - a)) / outA : 0.0f;
        p[k] = ToByte(mixed);
    }
    p[3] = ToByte(outA);
}

// Overwrites instead of blending, alpha included, so a clear background really replaces what was
// there.
TexturePainter& TexturePainter::Fill(Vec4 color) {
    for (int y = 0; y < tex_.height; ++y)
        for (int x = 0; x < tex_.width; ++x) {
            std::uint8_t* p = tex_.Pixel(x, y);
            for (int k = 0; k < 4; ++k)
                p[k] = ToByte(color[k]);
        }
    return *this;
}

TexturePainter& TexturePainter::Checker(int cellsX, int cellsY, Vec4 a, Vec4 b) {
    cellsX = std::max(1, cellsX);
    cellsY = std::max(1, cellsY);
    for (int y = 0; y < tex_.height; ++y)
        for (int x = 0; x < tex_.width; ++x) {
            // Integer division picks the cell: with 4 cells over 128 pixels, x = 31 is in cell 0
            // and x = 32 in cell 1.
            const int cx = x * cellsX / tex_.width, cy = y * cellsY / tex_.height;
            Blend(x, y, ((cx + cy) % 2 == 0) ? a : b, 1.0f);
        }
    return *this;
}

TexturePainter& TexturePainter::Stripes(int count, Vec4 a, Vec4 b, float slant) {
    count = std::max(1, count);
    const float period = static_cast<float>(tex_.width) / count;
    for (int y = 0; y < tex_.height; ++y)
        for (int x = 0; x < tex_.width; ++x) {
            const float s = std::fmod(x + 0.5f + slant * y, period);
            // fmod keeps the sign of its input, which a negative slant can make negative. With a
            // period of 16, −3 becomes 13, or t = 0.81, and takes colour b.
            const float t = (s < 0 ? s + period : s) / period;
            Blend(x, y, t < 0.5f ? a : b, 1.0f);
        }
    return *this;
}

TexturePainter& TexturePainter::Noise(std::uint32_t seed, int cells, Vec4 a, Vec4 b,
                                      float strength) {
    cells = std::max(1, cells);
    // Random value at a grid point. Wrapping the indices makes the last column blend into the
    // first, and likewise the rows, so the noise tiles: with 4 cells, index 4 reads index 0.
    auto value = [&](int ix, int iy) {
        ix = ((ix % cells) + cells) % cells;
        iy = ((iy % cells) + cells) % cells;
        // Multiplying the seed keeps the inputs of neighbouring seeds apart as long as the grid
        // has no more than 7919 points. The low 16 bits are then scaled to 0..1.
        return (Hash(seed * 7919u + static_cast<std::uint32_t>(iy * cells + ix)) & 0xffff) /
               65535.0f;
    };
    for (int y = 0; y < tex_.height; ++y)
        for (int x = 0; x < tex_.width; ++x) {
            const float fx = (x + 0.5f) * cells / tex_.width, fy = (y + 0.5f) * cells / tex_.height;
            const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            float tx = fx - ix, ty = fy - iy;
            // Eases the blend so that its slope is zero at the grid lines, which would otherwise
            // show as creases.
            tx = tx * tx * (3 - 2 * tx);
            ty = ty * ty * (3 - 2 * ty);
            const float v =
                engine::Lerp(engine::Lerp(value(ix, iy), value(ix + 1, iy), tx),
                             engine::Lerp(value(ix, iy + 1), value(ix + 1, iy + 1), tx), ty);
            // The strength acts as coverage, so it scales the alpha of both colours.
            Blend(x, y, glm::mix(a, b, v), strength);
        }
    return *this;
}

TexturePainter& TexturePainter::Gradient(Vec4 bottom, Vec4 top, bool vertical) {
    for (int y = 0; y < tex_.height; ++y)
        for (int x = 0; x < tex_.width; ++x) {
            // t grows with the row number, so row 0 is the bottom of the picture, as it is for
            // Text.
            const float t = vertical ? (y + 0.5f) / tex_.height : (x + 0.5f) / tex_.width;
            Blend(x, y, glm::mix(bottom, top, t), 1.0f);
        }
    return *this;
}

template <class Coverage>
void TexturePainter::Shade(Vec2 lo, Vec2 hi, Vec4 color, Coverage coverage) {
    // The box is widened by a pixel for the soft edge and then cut to the picture. A shape wholly
    // outside leaves an empty range, and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
    const int x1 = std::min(tex_.width - 1, static_cast<int>(std::ceil(hi.x)) + 1);
    const int y1 = std::min(tex_.height - 1, static_cast<int>(std::ceil(hi.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Blend(x, y, color, coverage(Vec2(x + 0.5f, y + 0.5f)));
}

TexturePainter& TexturePainter::Circle(Vec2 c, float radius, Vec4 color) {
    Shade(c - radius, c + radius, color,
          [&](Vec2 p) { return Smooth(glm::length(p - c) - radius); });
    return *this;
}

TexturePainter& TexturePainter::Ring(Vec2 c, float radius, float width, Vec4 color) {
    Shade(c - radius - width, c + radius + width, color,
          [&](Vec2 p) { return Smooth(std::fabs(glm::length(p - c) - radius) - width * 0.5f); });
    return *this;
}

TexturePainter& TexturePainter::RoundedRect(Vec2 lo, Vec2 hi, float radius, Vec4 color) {
    const Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // A radius beyond half the shorter side would turn the corners inside out. A box of 58 by 9
    // pixels allows at most 4.5.
    radius = std::min({radius, h.x, h.y});
    Shade(lo, hi, color, [&](Vec2 p) {
        // q is measured from the box shrunk by the radius. Outside it the length of the positive
        // part gives the distance, inside it the larger negative component does; taking off the
        // radius then rounds the corners.
        const Vec2 q = glm::abs(p - c) - h + radius;
        const float d = glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
        return Smooth(d - radius);
    });
    return *this;
}

TexturePainter& TexturePainter::Line(Vec2 a, Vec2 b, float width, Vec4 color) {
    const Vec2 ab = b - a;
    // The lower bound avoids dividing by zero when both ends coincide; the line is then a dot.
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    Shade(glm::min(a, b) - width, glm::max(a, b) + width, color, [&](Vec2 p) {
        // Clamping t to the segment makes the nearest point an end point beyond the ends, which
        // gives round caps.
        const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
        return Smooth(glm::length(p - (a + ab * t)) - width * 0.5f);
    });
    return *this;
}

TexturePainter& TexturePainter::Polygon(const std::vector<Vec2>& pts, Vec4 color) {
    if (pts.size() < 3) return *this;
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Even-odd test: each edge crossed to the right of p flips the result, so the winding order
    // does not matter. The first comparison skips horizontal edges, so the division is never by
    // zero, and counts a shared corner once.
    auto inside = [&](Vec2 p) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
    Shade(lo, hi, color, [&](Vec2 p) {
        // Four sample points in the pixel give coverage in quarters, since this shape has no
        // distance function to soften its edge.
        int hits = 0;
        for (Vec2 o :
             {Vec2(-0.25f, -0.25f), Vec2(0.25f, -0.25f), Vec2(-0.25f, 0.25f), Vec2(0.25f, 0.25f)})
            hits += inside(p + o) ? 1 : 0;
        return hits / 4.0f;
    });
    return *this;
}

TexturePainter& TexturePainter::Text(std::string_view text, Vec2 lowerLeft, float scale,
                                     Vec4 color) {
    Vec2 pen = lowerLeft;
    for (char ch : text) {
        const Glyph* g = nullptr;
        for (const Glyph& cand : kFont)
            if (cand.c == ch) g = &cand;
        // A character without a glyph, such as a space or most lower-case letters, draws nothing
        // but still moves the pen.
        if (g) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    // The mask runs from bit 4 to bit 0 as col goes from 0 to 4, so a row value of
                    // 16 lights just the left column.
                    if (!(g->rows[row] & (16 >> col))) continue;
                    const Vec2 lo = pen + Vec2(col * scale, (6 - row) * scale);
                    RoundedRect(lo, lo + Vec2(scale), scale * 0.2f, color);
                }
        }
        // Five columns and one of space: at scale 2 the next letter starts 12 pixels on.
        pen.x += 6.0f * scale;
    }
    return *this;
}

TexturePainter& TexturePainter::Stamp(engine::Texture& pic, Vec2 lo, Vec2 size) {
    // A picture from Later gets its size and pixels in its paint step, so this must come before
    // the size check.
    pic.Paint();
    if (pic.width <= 0 || pic.height <= 0 || size.x <= 0 || size.y <= 0) return *this;
    // A size between 0 and 1 is cut to 0 here; the loops then do not run and nothing is divided by
    // it.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Takes the nearest source pixel at or before the scaled place: for 128 pixels shown
            // in 96, x = 95 reads pixel 126.
            const int sx = std::min(pic.width - 1, x * pic.width / w);
            const int sy = std::min(pic.height - 1, y * pic.height / h);
            Blend(static_cast<int>(lo.x) + x, static_cast<int>(lo.y) + y, PixelColor(pic, sx, sy),
                  1.0f);
        }
    return *this;
}

TexturePainter& TexturePainter::Desaturate(float brightness) {
    for (int y = 0; y < tex_.height; ++y)
        for (int x = 0; x < tex_.width; ++x) {
            std::uint8_t* p = tex_.Pixel(x, y);
            // The weights add up to 1, so brightness 1 keeps the perceived lightness; larger
            // values are clamped at white. Alpha stays as it was.
            const float grey = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f * brightness;
            p[0] = p[1] = p[2] = ToByte(grey);
        }
    return *this;
}

std::shared_ptr<engine::Texture> TexturePainter::Build(std::string name, bool repeat) const {
    // A copy, so the painter can go on drawing without changing textures already built.
    auto t = std::make_shared<engine::Texture>(tex_);
    t->name = std::move(name);
    t->repeat = repeat;
    return t;
}

std::shared_ptr<engine::Texture> TexturePainter::Later(
    std::string name, bool repeat, std::function<std::shared_ptr<engine::Texture>()> make) {
    auto t = std::make_shared<engine::Texture>();
    t->name = std::move(name);
    t->repeat = repeat;
    // The name and repeat flag given to Later stand; those of the made texture are ignored.
    t->paint = [make = std::move(make)](engine::Texture& target) {
        const std::shared_ptr<engine::Texture> made = make();
        target.width = made->width;
        target.height = made->height;
        // Moves the pixels out of the made texture, so the function must return a fresh one that
        // nobody else uses.
        target.rgba = std::move(made->rgba);
        target.smooth = made->smooth;
        ++target.version;
    };
    return t;
}

Vec4 PixelColor(const engine::Texture& texture, int x, int y) {
    // Rows lie one after another at 4 bytes per pixel. Nothing is checked here: the texture must
    // be painted already and x and y must lie inside it.
    const std::uint8_t* p = &texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

}  // namespace art
