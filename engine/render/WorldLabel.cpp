/*
 * Adds the label to the world's RenderRegistry when enabled and removes it when disabled.
 */
#include "engine/render/WorldLabel.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void WorldLabel::OnEnable() {
    world().Get<RenderRegistry>().Add(this);
}

void WorldLabel::OnDisable() {
    if (auto* registry = world().Find<RenderRegistry>()) registry->Remove(this);
}

}  // namespace engine
