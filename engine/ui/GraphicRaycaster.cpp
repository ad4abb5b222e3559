#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !isActiveAndEnabled()) return;
    // Hierarchy order is draw order: collect bottom to top, then hand out top first.
    const std::vector<Graphic*> graphics = gameObject().GetComponentsInChildren<Graphic>();
    const std::size_t first = results.size();
    int depth = 0;
    for (Graphic* g : graphics) {
        ++depth;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(screen)) continue;
        results.push_back({&g->gameObject(), g, canvas->sortingOrder, depth});
    }
    std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

}  // namespace engine
