// Surface look of a renderer: colour, main texture with offset and scale ("_MainTex"),
// emission texture ("_EmissionMap") and colour. Shared between renderers by shared_ptr;
// MeshRenderer::material() makes a renderer its own copy, as game code expects.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    std::string name;
    Vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};
    std::shared_ptr<Texture> emissionMap;
    Vec2 emissionOffset{0.0f};
    Vec2 emissionScale{1.0f};
    Vec4 emissionColor{0.0f};  // rgb added to the lit colour (times the emission map)
    bool unlit = false;
    bool transparent = false;  // blended, drawn after opaque geometry

    // By property name, "_MainTex" or "_EmissionMap"; other names are ignored.
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 GetTextureScale(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
};

}  // namespace engine
