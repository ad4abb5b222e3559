// The passes drawn over the 3D scene: particles, world labels and the screen canvas.
#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldLabel.h"

namespace engine {
namespace {

// DrawLabels divides by this again when it scales a label, so it sets the resolution of the glyphs
// and not their size in the world.
constexpr float kLabelLayoutSize = 64.0f;  // pixels per line the labels are laid out at
constexpr float kShadowOffset = 0.06f;     // of the line height, right and down

// Lower left, lower right, upper right, upper left: the same order as the corners passed to
// Quad().
const std::array<Vec2, 4> kFullUv = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};

float AlignOffset(TextAlign align, float lineWidth) {
    switch (align) {
        case TextAlign::Left:
            return 0.0f;
        case TextAlign::Center:
            return -lineWidth * 0.5f;
        case TextAlign::Right:
            return -lineWidth;
    }
    return 0.0f;
}

}  // namespace

template <typename LayoutFn>
void Renderer::LayOut(Font& font, std::size_t count, LayoutFn layout) {
    // The vector only grows, so entries from `count` on may be left over from an earlier pass and
    // must not be read.
    if (layouts_.size() < count) layouts_.resize(count);
    // If the atlas starts over midway, texts laid out before that hold uvs into the old atlas, so
    // all are laid out once more. Two attempts are the limit, so texts that keep restarting the
    // atlas cannot loop forever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int resets = font.atlasResets();
        for (std::size_t i = 0; i < count; ++i)
            layouts_[i] = layout(i);
        if (font.atlasResets() == resets) break;
    }
}

void Renderer::PutText(const TextLayout& layout, TextAlign align, Vec3 origin, Vec3 right, Vec3 up,
                       float scale, Vec4 color, Vec4 shadow, bool canvas) {
    // Must resolve to the same font that made the layout, because the quads' uvs refer to that
    // font's atlas. The callers use the same fallback.
    Font* f = font ? font : Font::Default();
    if (!f || layout.quads.empty()) return;
    Vec4 region(0, 0, 1, 1);
    // For world labels the test stops at `canvas`, and `region` stays the whole texture, which
    // leaves the uvs unchanged. On the canvas, sharing one atlas texture with the pictures avoids
    // a texture change between them.
    const bool inAtlas = canvas && canvasAtlas_.Place(f->atlas(), region);
    const GLuint atlas = inAtlas ? canvasAtlasId_ : cache_.Get(f->atlas());
    const Vec2 uvAt(region.x, region.y), uvSize(region.z, region.w);
    const float shadowStep = layout.lineHeight * kShadowOffset * scale;
    // Pass 0 draws the shadow and pass 1 the text. The whole shadow goes first so that one glyph's
    // shadow does not cover its neighbour; a shadow with zero alpha skips pass 0.
    for (int pass = shadow.a > 0.0f ? 0 : 1; pass < 2; ++pass) {
        const Vec3 at = pass == 0 ? origin + right * shadowStep - up * shadowStep : origin;
        const Vec4 c = pass == 0 ? shadow : color;
        for (const GlyphQuad& q : layout.quads) {
            // Taken per glyph because lines of one layout differ in width and are aligned
            // separately.
            const float dx =
                AlignOffset(align, layout.lineWidths[static_cast<std::size_t>(q.line)]);
            const Vec3 lo = at + right * ((q.min.x + dx) * scale) + up * (q.min.y * scale);
            const Vec3 hi = at + right * ((q.max.x + dx) * scale) + up * (q.max.y * scale);
            // The bottom edge as a vector. Adding it to `lo` and taking it from `hi` gives the
            // other two corners, whichever way `right` and `up` point.
            const Vec3 w = right * ((q.max.x - q.min.x) * scale);
            sprites_.Quad({lo, lo + w, hi, hi - w},
                          {uvAt + q.uvMin * uvSize, uvAt + Vec2(q.uvMax.x, q.uvMin.y) * uvSize,
                           uvAt + q.uvMax * uvSize, uvAt + Vec2(q.uvMin.x, q.uvMax.y) * uvSize},
                          c, SpriteShape::Textured, atlas);
        }
    }
}

void Renderer::DrawParticles(const RenderFrame& frame, const RenderRegistry& registry) {
    if (registry.effects().empty()) return;
    std::vector<ParticleSprite> sprites;
    for (const ParticleEffect* e : registry.effects())
        e->AppendSprites(sprites);
    // Listed effects may still yield nothing, for instance with a `count` of 0.
    if (sprites.empty()) return;
    const Vec3 eye = frame.cameraPosition, forward = frame.cameraForward;
    // Blending depends on order, so the farthest sprites are drawn first. Depth is measured along
    // the view direction, and the stable sort keeps equal depths in list order, so they do not
    // swap between frames.
    std::stable_sort(
        sprites.begin(), sprites.end(), [&](const ParticleSprite& a, const ParticleSprite& b) {
            return glm::dot(a.position - eye, forward) > glm::dot(b.position - eye, forward);
        });
    // Particles are tested against the scene's depth, so meshes in front hide them, but they write
    // none, or the soft edge of one sprite would cut out those behind it.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprites_.Begin(frame.viewProjection, frame.stats);
    const GLuint white = cache_.White();
    for (const ParticleSprite& s : sprites) {
        // `size` is the full edge, so the corners lie half of it from the centre along the
        // camera's axes, which turns the sprite to face the camera.
        const Vec3 r = frame.cameraRight * (s.size * 0.5f), u = frame.cameraUp * (s.size * 0.5f);
        const Vec3 p = s.position;
        sprites_.Quad({p - r - u, p + r - u, p + r + u, p - r + u}, kFullUv, s.color,
                      s.shape == ParticleShape::Star ? SpriteShape::Star : SpriteShape::Disc,
                      white);
    }
    sprites_.End();
    glDepthMask(GL_TRUE);
}

void Renderer::DrawLabels(const RenderFrame& frame, const RenderRegistry& registry) {
    Font* f = font ? font : Font::Default();
    if (!f || registry.labels().empty()) return;
    struct Item {
        const WorldLabel* label;
        float depth;
    };
    std::vector<Item> items;
    for (const WorldLabel* l : registry.labels()) {
        if (l->text.empty() || !l->isActiveAndEnabled()) continue;
        const float depth =
            glm::dot(l->transform().position() - frame.cameraPosition, frame.cameraForward);
        // Drops labels at or behind the camera plane.
        if (depth > 0.0f) items.push_back({l, depth});
    }
    // With the depth test off below, this order alone decides which label covers another. It must
    // come before LayOut(), since layouts_[i] is matched to items[i] by index.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    LayOut(*f, items.size(),
           [&](std::size_t i) { return f->Layout(items[i].label->text, kLabelLayoutSize); });
    sprites_.Begin(frame.viewProjection, frame.stats);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const WorldLabel& l = *items[i].label;
        const Transform& t = l.transform();
        const TextLayout& layout = layouts_[i];
        // World units per layout pixel. A fontSize of 0.5 on an object with a y scale of 2 gives
        // 1/64, so 64 pixels of layout become 1 unit.
        const float scale = l.fontSize * t.lossyScale().y / kLabelLayoutSize;
        const Vec3 right = l.billboard ? frame.cameraRight : t.right();
        const Vec3 up = l.billboard ? frame.cameraUp : t.up();
        // A layout hangs down from its origin, so raising it by half the height centres the text
        // on the object.
        const Vec3 origin = t.position() + up * (layout.size.y * 0.5f * scale);
        PutText(layout, l.align, origin, right, up, scale, l.color, l.shadowColor);
    }
    sprites_.End();
}

void Renderer::DrawCanvas(const RenderFrame& frame, const RenderRegistry& registry) {
    registry.BuildCanvas(canvas_);
    if (canvas_.commands.empty()) return;
    Font* f = font ? font : Font::Default();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin in the lower left corner and y pointing up.
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                                  static_cast<float>(frame.height), -1.0f, 1.0f);
    std::size_t texts = 0;
    if (f) {
        texts_.clear();
        // `texts_` points into canvas_.commands, so the command list must not change until the
        // drawing loop below is done.
        for (const CanvasCommand& command : canvas_.commands)
            if (const auto* t = std::get_if<CanvasText>(&command)) texts_.push_back(t);
        LayOut(*f, texts_.size(), [&](std::size_t i) {
            return f->Layout(texts_[i]->text, texts_[i]->pixelSize, texts_[i]->wrapWidth);
        });
    }
    canvasAtlas_.BeginFrame();
    // Kept for the beforeDraw callback set in Init(), which recognises the atlas by this id and
    // uploads what is placed from here on.
    canvasAtlasId_ = canvasAtlas_.Upload();
    sprites_.Begin(ortho, frame.stats);
    for (const CanvasCommand& command : canvas_.commands) {
        if (const auto* q = std::get_if<CanvasQuad>(&command)) {
            std::array<Vec3, 4> c;
            for (int i = 0; i < 4; ++i)
                c[static_cast<std::size_t>(i)] =
                    Vec3(q->corners[static_cast<std::size_t>(i)], 0.0f);
            // Pictures shown whole or in part come from the atlas; one tiled past its
            // edges keeps its own texture (the atlas cannot repeat it).
            bool tiled = false;
            // A corner outside 0..1 means repetition: a uv.x of 2 shows the picture twice across.
            for (const Vec2& uv : q->uvs)
                tiled = tiled || uv.x < 0.0f || uv.y < 0.0f || uv.x > 1.0f || uv.y > 1.0f;
            Vec4 region;
            if (!tiled && canvasAtlas_.Place(q->texture, region)) {
                std::array<Vec2, 4> uvs;
                // Maps the picture's own 0..1 range into its place in the atlas. With a region at
                // (0.25, 0.5) of size (0.5, 0.25), the uv (1, 1) becomes (0.75, 0.75).
                for (std::size_t i = 0; i < 4; ++i)
                    uvs[i] = Vec2(region.x, region.y) + q->uvs[i] * Vec2(region.z, region.w);
                sprites_.Quad(c, uvs, q->color, SpriteShape::Textured, canvasAtlasId_);
            } else {
                sprites_.Quad(c, q->uvs, q->color, SpriteShape::Textured, cache_.Get(q->texture));
            }
        } else if (const auto* t = std::get_if<CanvasText>(&command); t && f) {
            // The n-th text command takes the n-th layout. This holds because both loops walk the
            // commands in the same order and count only texts, and both skip them when there is no
            // font.
            const TextLayout& layout = layouts_[texts++];
            float dy = 0.0f;
            // The text hangs down from its origin, so a block 40 pixels high is raised by 20 to
            // centre it on the position, by 40 to stand on it, and not at all for top alignment.
            if (t->valign == TextVAlign::Middle) dy = layout.size.y * 0.5f;
            if (t->valign == TextVAlign::Bottom) dy = layout.size.y;
            PutText(layout, t->align, Vec3(t->position.x, t->position.y + dy, 0.0f), Vec3(1, 0, 0),
                    Vec3(0, 1, 0), 1.0f, t->color, t->shadowColor, true);
        }
    }
    sprites_.End();
    // Render() resets blending and the depth mask after this pass but not the depth test, so it is
    // turned back on here.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
