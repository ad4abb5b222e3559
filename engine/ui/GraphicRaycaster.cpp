#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Hierarchy order is draw order: every graphic of an active object counts one step deeper,
// raycast target or not, as it is drawn.
void Collect(const GameObject& go, Vec2 screen, int sortingOrder, int& depth,
             std::vector<RaycastResult>& results) {
    if (!go.activeInHierarchy()) return;
    for (const auto& component : go.components()) {
        auto* g = dynamic_cast<Graphic*>(component.get());
        if (!g || g->destroyed()) continue;
        ++depth;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(screen)) continue;
        results.push_back({&g->gameObject(), g, sortingOrder, depth});
    }
    for (const Transform* child : go.transform().children())
        Collect(child->gameObject(), screen, sortingOrder, depth, results);
}

}  // namespace

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !isActiveAndEnabled()) return;
    // Collected bottom to top, then handed out top first.
    const std::size_t first = results.size();
    int depth = 0;
    Collect(gameObject(), screen, canvas->sortingOrder, depth, results);
    std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

}  // namespace engine
