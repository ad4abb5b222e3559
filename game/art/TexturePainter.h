// Paints RGBA8 textures in code: fills, checkers, stripes, value noise, gradients and
// simple anti-aliased shapes for icons. Coordinates are pixels with the origin at the lower
// left, y up (the row order of engine::Texture). Shapes blend over what is there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace art {

using engine::Vec2;
using engine::Vec4;

class TexturePainter {
public:
    TexturePainter(int width, int height, Vec4 background = Vec4(1.0f));

    // Whole-image patterns.
    TexturePainter& Fill(Vec4 color);
    TexturePainter& Checker(int cellsX, int cellsY, Vec4 a, Vec4 b);
    // `count` stripes across the width, leaning by `slant` pixels per row (0 = upright).
    TexturePainter& Stripes(int count, Vec4 a, Vec4 b, float slant = 0.0f);
    // Smooth value noise on a grid of `cells` per side that wraps, so the texture tiles.
    TexturePainter& Noise(std::uint32_t seed, int cells, Vec4 a, Vec4 b, float strength = 1.0f);
    // From `bottom` (y = 0) to `top`; horizontal when `vertical` is false (left to right).
    TexturePainter& Gradient(Vec4 bottom, Vec4 top, bool vertical = true);

    // Shapes, blended by coverage.
    TexturePainter& Circle(Vec2 center, float radius, Vec4 color);
    TexturePainter& Ring(Vec2 center, float radius, float width, Vec4 color);
    TexturePainter& RoundedRect(Vec2 min, Vec2 max, float radius, Vec4 color);
    TexturePainter& Line(Vec2 a, Vec2 b, float width, Vec4 color);
    // Any simple polygon (even-odd rule), sampled 4× per pixel.
    TexturePainter& Polygon(const std::vector<Vec2>& points, Vec4 color);
    // Capital letters A–Z, digits and '+' in a 5×7 pixel font, each cell `scale` pixels.
    TexturePainter& Text(std::string_view text, Vec2 lowerLeft, float scale, Vec4 color);

    // Another picture drawn over `size` pixels from `lowerLeft` (nearest sampling); a picture
    // still to be painted is painted first.
    TexturePainter& Stamp(engine::Texture& picture, Vec2 lowerLeft, Vec2 size);

    // Grey, dimmed copy of the picture (alpha kept): the "not owned" look of an icon.
    TexturePainter& Desaturate(float brightness = 0.55f);

    std::shared_ptr<engine::Texture> Build(std::string name, bool repeat = true) const;
    // A texture named `name` whose pixels `make` paints the first time they are wanted
    // (engine::Texture::Paint): until then it has no size and costs nothing.
    static std::shared_ptr<engine::Texture> Later(
        std::string name, bool repeat, std::function<std::shared_ptr<engine::Texture>()> make);
    const engine::Texture& texture() const { return tex_; }

private:
    template <class Coverage>
    void Shade(Vec2 lo, Vec2 hi, Vec4 color, Coverage coverage);
    void Blend(int x, int y, Vec4 color, float coverage);

    engine::Texture tex_;
};

// The colour of pixel (x, y) of a texture, 0..1 per channel.
Vec4 PixelColor(const engine::Texture& texture, int x, int y);

}  // namespace art
