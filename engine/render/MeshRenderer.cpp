/*
 * Gives a renderer its private material on demand and keeps it listed in the world's
 * RenderRegistry while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!ownsCopy_) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                        : std::make_shared<Material>();
        ownsCopy_ = true;
    }
    return *sharedMaterial;
}

void MeshRenderer::OnEnable() {
    world().Get<RenderRegistry>().Add(this);
}

void MeshRenderer::OnDisable() {
    // Find instead of Get, so a world without a registry is accepted.
    if (auto* registry = world().Find<RenderRegistry>()) registry->Remove(this);
}

}  // namespace engine
