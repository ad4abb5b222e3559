// Draws the screen canvases: a world service that fills the renderer's canvas list each
// frame (it adds itself as a canvas source when made; canvases make it when first enabled).
//
// Canvases are drawn by sorting order, then in hierarchy order; a canvas under another one
// is drawn as part of it. Inside a canvas every active and enabled graphic is drawn in
// hierarchy order, each over the ones before:
// - an Image as its sprite's part of the texture (none: a flat rectangle) in its draw colour
//   (colour × the tint of its button or toggle: greyed while not interactable), filled in
//   part when it is Filled;
// - a Text in its rectangle at its font size times the canvas scale, placed by its
//   alignment, wrapping at the rectangle's width, with the shadow of a Shadow beside it.
// Fully transparent graphics and empty rectangles are left out. Rotated texts are drawn
// upright on their rectangle's bounds.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/CanvasDraw.h"
#include "engine/ui/ImageGeometry.h"

namespace engine {

class Canvas;
class Image;
class Text;

class CanvasRenderer : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Canvas;

    // Made after the render registry (it makes it), so it is torn down after it as well.
    explicit CanvasRenderer(World& world);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Appends this frame's canvas commands to `out` (the canvas source).
    void Fill(CanvasDrawList& out);

private:
    // The canvases to draw this frame, in drawing order.
    std::vector<Canvas*> Ordered();
    void AddImage(const Image& image, CanvasDrawList& out);
    void AddText(const Text& text, CanvasDrawList& out);

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<ImagePiece> pieces_;
};

}  // namespace engine
