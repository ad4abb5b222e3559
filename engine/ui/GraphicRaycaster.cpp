#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Adds the graphics of `go`'s subtree in hierarchy order, and a node for each object that
// holds some of them (its own or below it).
template <class Node>
void CollectGraphics(const GameObject& go, std::vector<Graphic*>& graphics,
                     std::vector<Node>& nodes) {
    const std::size_t node = nodes.size();
    const std::size_t first = graphics.size();
    nodes.push_back(Node{&go, first, first, 0});
    for (const auto& component : go.components()) {
        if (auto* g = ComponentCast<Graphic>(component.get())) graphics.push_back(g);
    }
    nodes[node].endGraphic = graphics.size();
    for (const Transform* child : go.transform().children())
        CollectGraphics(child->gameObject(), graphics, nodes);
    if (graphics.size() == first) {
        nodes.resize(node);  // nothing to hit here or below
        return;
    }
    nodes[node].endSubtree = nodes.size();
}

}  // namespace

void GraphicRaycaster::FindGraphics() const {
    const std::uint64_t version = transform().subtreeVersion();
    if (graphicsFound_ && graphicsVersion_ == version) return;
    graphics_.clear();
    nodes_.clear();
    CollectGraphics(gameObject(), graphics_, nodes_);
    probes_.assign(graphics_.size(), Probe{});
    graphicsVersion_ = version;
    graphicsFound_ = true;
}

std::uint64_t GraphicRaycaster::hitVersion() const {
    static std::uint64_t given = 0;
    const Canvas* canvas = GetComponent<Canvas>();
    const HitWatch now{transform().subtreeVersion(),   gameObject().stateVersion(),
                       RectTransform::layoutChanges(), CountedFlag::changes(),
                       canvas && isActiveAndEnabled(), canvas ? canvas->sortingOrder : 0};
    bool same = hitVersion_ != 0 && now == watch_;
    for (std::size_t i = 0; same && i < watchedPoses_.size(); ++i)
        same = watchedPoses_[i].first->poseChanges() == watchedPoses_[i].second;
    if (same) return hitVersion_;
    watch_ = now;
    WatchTargets();
    return hitVersion_ = ++given;
}

template <typename Visit>
void GraphicRaycaster::ForEachShownGraphic(Visit&& visit) const {
    for (std::size_t n = 0; n < nodes_.size();) {
        const Node& node = nodes_[n];
        if (!node.object->activeInHierarchy()) {
            n = node.endSubtree;
            continue;
        }
        for (std::size_t i = node.firstGraphic; i < node.endGraphic; ++i)
            if (!graphics_[i]->destroyed()) visit(i);
        ++n;
    }
}

void GraphicRaycaster::WatchTargets() const {
    watchedPoses_.clear();
    if (!watch_.live) return;
    FindGraphics();
    if (watchedPoses_.capacity() < graphics_.size()) watchedPoses_.reserve(graphics_.size());
    ForEachShownGraphic([&](std::size_t i) {
        const Graphic* g = graphics_[i];
        if (!g->raycastTarget || !g->isActiveAndEnabled()) return;
        const Transform& t = g->transform();
        // Read the matrix first: a pose count grows only for a change after a read.
        t.localToWorldMatrix();
        watchedPoses_.emplace_back(&t, t.poseChanges());
    });
}

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !isActiveAndEnabled()) return;
    FindGraphics();
    // Hierarchy order is draw order: every graphic on an active object counts one step
    // deeper, raycast target or not, as it is drawn. Collected bottom to top, then handed out
    // top first.
    const std::size_t first = results.size();
    int depth = 0;
    // Everything under a switched-off object is off too.
    ForEachShownGraphic([&](std::size_t i) {
        Graphic* g = graphics_[i];
        ++depth;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) return;
        const RectTransform* rt = g->rectTransform();
        if (!rt) return;
        Probe& probe = probes_[i];
        const std::uint64_t layout = RectTransform::layoutChanges();
        if (probe.rect != rt || probe.poseChanges != rt->transform().poseChanges() ||
            probe.layoutChanges != layout) {
            probe.shape = rt->HitArea();
            probe.rect = rt;
            // Read after the hit area: taking it cleaned the world matrix, so any later
            // move of the element or of one above it counts again.
            probe.poseChanges = rt->transform().poseChanges();
            probe.layoutChanges = layout;
        }
        if (probe.shape.Contains(screen))
            results.push_back({&g->gameObject(), g, canvas->sortingOrder, depth});
    });
    std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

}  // namespace engine
