// The screen canvas as the renderer sees it: an ordered list of textured quads and texts
// in screen pixels (origin lower left, y up), drawn after the 3D scene in list order, each
// over the ones before. The UI layer fills one through a canvas source (RenderRegistry);
// nothing here knows about widgets.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct CanvasQuad {
    // Corners lower-left, lower-right, upper-right, upper-left (any shape: rotated, scaled,
    // or a degenerate quad for a triangle of a radial fill).
    std::array<Vec2, 4> corners{};
    std::array<Vec2, 4> uvs{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    Vec4 color{1.0f};
    std::shared_ptr<Texture> texture;  // null draws the flat colour

    static CanvasQuad Rect(Vec2 min, Vec2 max, Vec4 color,
                           std::shared_ptr<Texture> texture = nullptr) {
        CanvasQuad q;
        q.corners = {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)};
        q.color = color;
        q.texture = std::move(texture);
        return q;
    }
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct CanvasText {
    std::string text;         // UTF-8; '\n' breaks lines
    Vec2 position{0.0f};      // the anchor point the alignment refers to
    float pixelSize = 32.0f;  // line height in pixels
    Vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    float wrapWidth = 0.0f;  // > 0: lines longer than this break (at a space if there is one)
    Vec4 shadowColor{0.0f};  // alpha > 0 draws a drop shadow under the text
};

using CanvasCommand = std::variant<CanvasQuad, CanvasText>;

struct CanvasDrawList {
    std::vector<CanvasCommand> commands;

    void Add(CanvasQuad quad) { commands.emplace_back(std::move(quad)); }
    void Add(CanvasText text) { commands.emplace_back(std::move(text)); }
    void Clear() { commands.clear(); }
};

}  // namespace engine
