// Draws its object's MeshFilter mesh with a material. The renderer service lists every
// enabled renderer on an active object; nothing else is needed to be seen.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material)
        : sharedMaterial(std::move(material)) {}

    std::shared_ptr<Material> sharedMaterial;
    bool castsBlobShadow = false;  // a soft round shadow on the ground under the object
    bool outlined = false;         // drawn with an outline (inverted hull)
    Vec4 outlineColor{0.1f, 0.1f, 0.1f, 1.0f};

    // This renderer's own material: copies the shared one on first use, so changes here
    // touch no other renderer.
    Material& material();
    void SetMaterial(std::shared_ptr<Material> m) {
        sharedMaterial = std::move(m);
        ownsCopy_ = false;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool ownsCopy_ = false;
};

}  // namespace engine
