// The look and the object trees of the collectibles, made in code: the gem display (its
// gems the art kit's twenty cuts), the bone cases, a fossil bone and the flying diamond
// icon. Each builder makes exactly the child order its component expects; where the trees
// go in the scene is the scene's choice (positions are passed in).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace CollectiblesArt {

inline constexpr const char* kDiaImageTemplate = "DiaImage";

// An axis-aligned box of `size` centred on the origin, tinted `color`.
std::shared_ptr<engine::Mesh> MakeBox(engine::Vec3 size, engine::Vec4 color);

// The gem display: `places` places in rows of five, 1.6 units apart, each a pedestal with
// child 0 holding the gem model (MeshFilter, MeshRenderer with `unlitGem`). Not yet a
// GemManager's: the caller hands it over as `_gemSet`.
engine::GameObject* BuildGemDisplay(engine::World& world, engine::Transform* parent,
                                    const std::shared_ptr<engine::Material>& unlitGem,
                                    int places = 20);
// The ending gem's object (MeshFilter, MeshRenderer, EndingGem), switched off, as child 0
// of the gem manager's object `manager` (which must have no children yet).
engine::GameObject* BuildEndingGem(engine::World& world, engine::Transform& manager,
                                   std::shared_ptr<engine::Material> material);
// `cases` bone cases side by side along x, each a BoneCase with three pieces (dark
// `unlitPiece`) and a glass frame as its last child.
engine::GameObject* BuildBoneCaseSet(engine::World& world, engine::Transform* parent,
                                     const std::shared_ptr<engine::Material>& unlitPiece,
                                     int cases = 20);
// A fossil bone of slot `index` at world `position`: the Bone, its child 0 the fossil model
// and that model's child 0 the point the bone camera follows. Covers are set by the caller.
engine::GameObject* BuildBone(engine::World& world, engine::Transform* parent, int index,
                              engine::Vec3 position, std::shared_ptr<engine::Material> material);
// Registers the flying diamond icon template: an inactive Image anchored at the lower left
// of its parent, 64 canvas units square.
void RegisterDiaImageTemplate(engine::World& world);

}  // namespace CollectiblesArt
