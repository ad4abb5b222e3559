// Plain stand-in shapes for the scenery: boxes and quads with normals and texture
// coordinates of one unit per world unit (or per mesh, for the unit floor). Each visual of
// the scenery comes from one function here, so a finer art kit can replace them one by one.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace SceneryMeshes {

// An axis-aligned box from `min` to `max`, triangles wound counter-clockwise seen from
// outside; uvs span each face once, or one unit per world unit when `tiled`.
std::shared_ptr<engine::Mesh> Box(engine::Vec3 min, engine::Vec3 max, bool tiled = false);

// The main floor: a slab one unit wide and long, centred on its origin in x and z, with
// its top at y = 0 and 0.5 units deep, so its scale gives its size in world units.
std::shared_ptr<engine::Mesh> FloorMesh();
// A bridge deck of `width` (x) from local z `nearZ` to `farZ`, its top at `topY`.
std::shared_ptr<engine::Mesh> BridgeMesh(float width, float nearZ, float farZ, float topY);
// A flat water sheet of `sizeX` × `sizeZ` centred on its origin, facing up.
std::shared_ptr<engine::Mesh> WaterMesh(float sizeX, float sizeZ);
// A thin pad marking a zone on the ground, `sizeX` × `sizeZ`, centred on its origin.
std::shared_ptr<engine::Mesh> ZonePadMesh(float sizeX, float sizeZ);

}  // namespace SceneryMeshes
