#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void CollectGraphics(const GameObject& go, std::vector<Graphic*>& out) {
    for (const auto& component : go.components()) {
        if (auto* g = dynamic_cast<Graphic*>(component.get())) out.push_back(g);
    }
    for (const Transform* child : go.transform().children())
        CollectGraphics(child->gameObject(), out);
}

}  // namespace

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !isActiveAndEnabled()) return;
    const std::uint64_t version = transform().subtreeVersion();
    if (!graphicsFound_ || graphicsVersion_ != version) {
        graphics_.clear();
        CollectGraphics(gameObject(), graphics_);
        graphicsVersion_ = version;
        graphicsFound_ = true;
    }
    // Hierarchy order is draw order: every graphic on an active object counts one step
    // deeper, raycast target or not, as it is drawn. Collected bottom to top, then handed out
    // top first.
    const std::size_t first = results.size();
    int depth = 0;
    for (Graphic* g : graphics_) {
        if (g->destroyed() || !g->gameObject().activeInHierarchy()) continue;
        ++depth;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(screen)) continue;
        results.push_back({&g->gameObject(), g, canvas->sortingOrder, depth});
    }
    std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

}  // namespace engine
