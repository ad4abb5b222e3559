// Lists the widgets of its canvas under a screen point that catch taps: graphics with
// `raycastTarget`, enabled, on active objects, whose rectangle holds the point. Needs a
// Canvas on the same object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;  // of the canvas
    int depth = 0;         // draw order inside the canvas; higher is on top
};

class GraphicRaycaster : public Component {
public:
    // Appends the hits, top-most first. The pointers are good until objects are freed at the
    // end of the frame.
    void Raycast(Vec2 screen, std::vector<RaycastResult>& results) const;

    // A count that stays the same while Raycast would give every point the hits it gave
    // before; no two states of any raycasters share one. It changes when anything under the
    // canvas is made, freed, moved in the tree, switched, enabled or destroyed, when a
    // graphic's `raycastTarget` or any rectangle changes, and when a graphic that catches
    // taps moves: a caller can keep what it found under its points until then. While nothing
    // is switched it costs a look at the graphics that catch taps.
    std::uint64_t hitVersion() const;

private:
    void FindGraphics() const;
    // Lists the transforms of the live graphics that catch taps, with their pose counts.
    void WatchTargets() const;
    // Calls visit(index in graphics_) for every graphic not destroyed on an active object,
    // in hierarchy order (draw order), passing over switched-off subtrees.
    template <typename Visit>
    void ForEachShownGraphic(Visit&& visit) const;
    // Every graphic of the canvas's tree in hierarchy order, active or not, as of the
    // subtree version `graphicsVersion_` of its transform.
    mutable std::vector<Graphic*> graphics_;
    // For each of them, its hit area as last taken, good while its RectTransform is the same,
    // its world matrix has not changed since (its pose count) and no rectangle has changed
    // (the layout count): the canvas mostly stands still while its points are tested.
    struct Probe {
        const RectTransform* rect = nullptr;
        std::uint64_t poseChanges = 0;
        std::uint64_t layoutChanges = 0;
        RectTransform::HitShape shape;
    };
    mutable std::vector<Probe> probes_;
    // The objects of that tree that hold graphics or have some below them, in hierarchy
    // order, each with its graphics' range in graphics_ and the node after its subtree: a
    // switched-off object is passed over with everything under it.
    struct Node {
        const GameObject* object = nullptr;
        std::size_t firstGraphic = 0;
        std::size_t endGraphic = 0;
        std::size_t endSubtree = 0;
    };
    mutable std::vector<Node> nodes_;
    mutable std::uint64_t graphicsVersion_ = 0;
    mutable bool graphicsFound_ = false;
    // What hitVersion_ was given for.
    struct HitWatch {
        std::uint64_t subtree = 0;
        std::uint64_t state = 0;
        std::uint64_t layout = 0;
        std::uint64_t targets = 0;
        bool live = false;
        int sortingOrder = 0;
        bool operator==(const HitWatch&) const = default;
    };
    mutable HitWatch watch_;
    mutable std::vector<std::pair<const Transform*, std::uint64_t>> watchedPoses_;
    mutable std::uint64_t hitVersion_ = 0;  // 0: not given yet
};

}  // namespace engine
