// Scenery: floors and their textures, water, conveyor, magma, the moving walkway and the
// service zones. Scrolling surfaces have v along their length, so a "_MainTex" offset in y
// moves them along.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/art/ArtKit.h"

namespace art {

inline constexpr int kFloorTextureCount = 5;
inline constexpr int kWalkwaySegments = 5;

// Texture `index` (wrapped): grass tiles, sand, stone slabs, ice, lava rock.
std::shared_ptr<engine::Texture> FloorTexture(int index);
std::vector<std::shared_ptr<engine::Texture>> FloorTextures();
// A unit floor slab: x and z from −0.5 to 0.5, top at y = 0, bottom at y = −0.5; uv 0..1
// over the top, so a texture scale of (x/4, z/4) gives one tile per 4 units.
std::shared_ptr<engine::Mesh> FloorMesh();
std::shared_ptr<engine::Material> FloorMaterial(std::string name, int textureIndex);

// The scrolling surfaces. Each picture tiles seamlessly, so that an offset animation moves
// it on without a seam: the deep water (opaque) and its transparent top layer; the
// conveyor with chevrons toward −v, the way it runs; the magma (unlit); the walkway's
// slats, spanning u 0..1 across the belt.
std::shared_ptr<engine::Material> WaterMaterial(bool top);
std::shared_ptr<engine::Material> ConveyorMaterial();
std::shared_ptr<engine::Material> MagmaMaterial();
std::shared_ptr<engine::Material> WalkwayMaterial();
// A flat strip of `size` (x, z) at y = 0 with v running along z, `tiles` repeats long.
std::shared_ptr<engine::Mesh> StripMesh(Vec2 size, float tiles);

// Five segments "Segment0".."Segment4", each 2.4 wide and 3 long along +z, the first from
// the walkway's origin; all hidden until opened.
engine::GameObject* BuildWalkway(engine::World& world,
                                 const std::shared_ptr<engine::Material>& material,
                                 engine::Transform* parent = nullptr);

enum class ZoneKind { Sell, Upgrade, PickaxeShop, HatShop };
// A coloured pad with a rim and, as child 0, a floating sign with the zone's picture.
engine::GameObject* BuildZone(engine::World& world, ZoneKind kind,
                              engine::Transform* parent = nullptr);

}  // namespace art
