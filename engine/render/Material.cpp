/*
 * Maps texture property names to the material's fields, for the main texture and the emission map.
 * Names are matched exactly.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    if (property == "_MainTex")
        mainTextureOffset = offset;
    else if (property == "_EmissionMap")
        emissionOffset = offset;
}

// Any name but "_EmissionMap" reads the main texture's offset, whereas the setter ignores names it
// does not know.
Vec2 Material::GetTextureOffset(std::string_view property) const {
    if (property == "_EmissionMap") return emissionOffset;
    return mainTextureOffset;
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    if (property == "_MainTex")
        mainTextureScale = scale;
    else if (property == "_EmissionMap")
        emissionScale = scale;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    if (property == "_EmissionMap") return emissionScale;
    return mainTextureScale;
}

// An unknown name changes nothing, and the reference passed in is released on return.
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex")
        mainTexture = std::move(texture);
    else if (property == "_EmissionMap")
        emissionMap = std::move(texture);
}

}  // namespace engine
