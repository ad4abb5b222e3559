// The item slots of the two shop carousels: a round backing with the item's icon as its first
// child (220 canvas units, centred anchors and pivot). The shops set the icon's sprite and
// scale. Registering again replaces them with the same.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace ShopTemplates {

inline constexpr const char* kPickaxeIcon = "PickaxeIcon";
inline constexpr const char* kHatIcon = "HatIcon";

void Register(engine::World& world);

}  // namespace ShopTemplates
