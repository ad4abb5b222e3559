/*
 * Turns the world's enabled canvases into a flat list of quads and texts in screen pixels. The
 * constructor gives RenderRegistry a callback to Fill, which sorts the canvases, refits each one
 * and appends its images and texts in the order the hierarchy search returns them. The callback
 * captures this, so it must not be called once the renderer is gone.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Sibling indices from the root down; the root's index is its place among the roots.
std::vector<int> HierarchyPath(const Transform& t, const std::vector<GameObject*>& roots) {
    // Collected from the leaf up, then reversed. The first child of the second child of root 2
    // gives {2, 1, 0}.
    std::vector<int> path;
    const Transform* at = &t;
    for (; at->parent(); at = at->parent())
        path.push_back(at->GetSiblingIndex());
    const auto root = std::find(roots.begin(), roots.end(), &at->gameObject());
    path.push_back(static_cast<int>(root - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

// A nested canvas is not listed by itself, because the outer canvas's search through its children
// already reaches its graphics and they would be drawn twice. The search starts at the parent so
// that a canvas cannot find itself.
bool UnderAnotherCanvas(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    return parent && parent->gameObject().GetComponentInParent<Canvas>();
}

void Place(TextAnchor anchor, const Vec2& lo, const Vec2& hi, CanvasText& t) {
    // Relies on TextAnchor running row by row from the upper left, three to a row. Value 5 gives
    // column 2 and row 1, so a box from (0, 0) to (100, 40) anchors its text at (100, 20), right
    // and middle. The ys start at hi.y because y points up.
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    const float xs[3] = {lo.x, (lo.x + hi.x) * 0.5f, hi.x};
    const float ys[3] = {hi.y, (lo.y + hi.y) * 0.5f, lo.y};
    const TextAlign aligns[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    const TextVAlign valigns[3] = {TextVAlign::Top, TextVAlign::Middle, TextVAlign::Bottom};
    t.position = Vec2(xs[column], ys[row]);
    t.align = aligns[column];
    t.valign = valigns[row];
}

}  // namespace

CanvasRenderer::CanvasRenderer(World& world) : world_(world) {
    world_.Get<RenderRegistry>().AddCanvasSource([this](CanvasDrawList& out) { Fill(out); });
}

void CanvasRenderer::Register(Canvas* canvas) {
    // Removing first keeps a canvas from being listed twice, and also sweeps out references that
    // have died.
    Unregister(canvas);
    canvases_.emplace_back(canvas);
}

void CanvasRenderer::Unregister(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> CanvasRenderer::Ordered() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Entry> entries;
    std::vector<GameObject*> roots;
    for (const Ref<Canvas>& c : canvases_) {
        if (!c || !c->isActiveAndEnabled() || UnderAnotherCanvas(*c)) continue;
        // Fetched at most once per call while there are roots, and not at all when no canvas
        // qualifies.
        if (roots.empty()) roots = world_.Roots();
        entries.push_back({c.get(), HierarchyPath(c->transform(), roots)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        // Paths compare element by element and a prefix comes first, so {2} sorts before {2, 1},
        // and both before {3}.
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.push_back(e.canvas);
    return out;
}

void CanvasRenderer::Fill(CanvasDrawList& out) {
    for (Canvas* canvas : Ordered()) {
        // Must come before any matrix or corner is read, since it may change the canvas's scale
        // and position.
        canvas->Refresh();
        for (Graphic* g : canvas->gameObject().GetComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled() || !g->rectTransform()) continue;
            if (const auto* image = dynamic_cast<const Image*>(g))
                AddImage(*image, out);
            else if (const auto* text = dynamic_cast<const Text*>(g))
                AddText(*text, out);
        }
    }
}

void CanvasRenderer::AddImage(const Image& image, CanvasDrawList& out) {
    const Vec4 color = image.drawColor();
    if (color.a <= 0.0f) return;
    pieces_.clear();
    BuildImagePieces(image, image.rectTransform()->rect(), pieces_);
    // The canvas's world space is the screen in pixels, so this matrix takes local corners
    // straight to pixels and z can be dropped.
    const Mat4 toScreen = image.transform().localToWorldMatrix();
    std::shared_ptr<Texture> texture = image.sprite ? image.sprite->texture : nullptr;
    for (const ImagePiece& piece : pieces_) {
        CanvasQuad q;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec4 p = toScreen * Vec4(piece.corners[i], 0.0f, 1.0f);
            q.corners[i] = Vec2(p.x, p.y);
        }
        q.uvs = piece.uvs;
        q.color = color;
        q.texture = texture;
        out.Add(std::move(q));
    }
}

void CanvasRenderer::AddText(const Text& text, CanvasDrawList& out) {
    const Vec4 color = text.drawColor();
    if (text.text.empty() || color.a <= 0.0f || text.fontSize <= 0) return;
    // Text is laid out in the upright box around the four corners, so a rotated rectangle yields
    // its bounding box and unrotated text.
    const std::array<Vec3, 4> corners = text.rectTransform()->GetWorldCorners();
    Vec2 lo(corners[0]), hi(corners[0]);
    for (const Vec3& c : corners) {
        lo = glm::min(lo, Vec2(c));
        hi = glm::max(hi, Vec2(c));
    }
    // Written as negations so that NaN is rejected along with empty boxes.
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) return;
    CanvasText t;
    t.text = text.text;
    // The vertical world scale turns canvas units into pixels: size 40 at scale 1.5 gives 60.
    t.pixelSize = static_cast<float>(text.fontSize) * text.transform().lossyScale().y;
    if (!(t.pixelSize > 0.0f)) return;
    t.color = color;
    t.wrapWidth = hi.x - lo.x;
    Place(text.alignment, lo, hi, t);
    if (const Shadow* shadow = text.GetComponent<Shadow>(); shadow && shadow->enabled())
        t.shadowColor = shadow->effectColor;
    out.Add(std::move(t));
}

}  // namespace engine
