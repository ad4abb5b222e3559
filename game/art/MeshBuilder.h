// Builds low-poly meshes in code: boxes, bevelled boxes, lofts (cylinders, cones, spheres,
// gems and extrusions are all lofts of an outline through rings) and copies of other
// meshes, each placed by the current transform and tinted with the current vertex colour.
// Every face has its own vertices (hard edges, flat normals); triangles are wound so that
// cross(b − a, c − a) points out of the solid, as Mesh expects. Closed shapes stay closed:
// welding equal positions gives a mesh in which every edge has exactly two faces.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace art {

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// One ring of a loft: the outline scaled by `scale` at height `y`, turned by `twist`
// degrees about +y. A scale of 0 makes the ring a single point (an apex).
struct LoftRing {
    float scale = 1.0f;
    float y = 0.0f;
    float twist = 0.0f;
};

class MeshBuilder {
public:
    // Vertex colour of the shapes added next (multiplies the material colour).
    MeshBuilder& Color(Vec4 color);
    // Placement of the shapes added next, relative to the mesh's origin.
    MeshBuilder& At(Vec3 position, Quat rotation = engine::Identity(), Vec3 scale = Vec3(1.0f));
    MeshBuilder& At(const Mat4& placement);

    // An axis-aligned box; uvs run 0..1 over every face (u along x or z, v along y or z).
    MeshBuilder& Box(Vec3 size, Vec3 center = Vec3(0.0f));
    // A box whose edges and corners are cut off by `bevel` units (clamped to the half size).
    MeshBuilder& BeveledBox(Vec3 size, float bevel, Vec3 center = Vec3(0.0f));
    // A flat quad facing +y, `size` along x and z; uv (0,0) at −x −z.
    MeshBuilder& Plane(Vec2 size, Vec3 center = Vec3(0.0f));
    // The outline (points in the x-z plane, star-shaped about the origin) swept through
    // the rings from the first to the last; the ends are capped unless they are points.
    MeshBuilder& Loft(const std::vector<Vec2>& outline, const std::vector<LoftRing>& rings);
    // Standing on `base`, along +y. A top radius of 0 is a cone.
    MeshBuilder& Cylinder(float radiusBottom, float radiusTop, float height, int segments,
                          Vec3 base = Vec3(0.0f));
    MeshBuilder& Cone(float radius, float height, int segments, Vec3 base = Vec3(0.0f)) {
        return Cylinder(radius, 0.0f, height, segments, base);
    }
    // A low-poly sphere of `segments` around and `rings` from pole to pole (at least 2).
    MeshBuilder& Sphere(float radius, int segments, int rings, Vec3 center = Vec3(0.0f));
    // A prism: the outline extruded from y = 0 to `height` (top scaled by `topScale`).
    MeshBuilder& Extrude(const std::vector<Vec2>& outline, float height, float topScale = 1.0f);
    // Appends a copy of `mesh` under the current placement; its vertex colours (or white)
    // are multiplied by the current colour.
    MeshBuilder& Merge(const engine::Mesh& mesh);

    std::shared_ptr<engine::Mesh> Build(std::string name) const;
    const engine::Mesh& mesh() const { return mesh_; }

    // Regular polygon of n corners on the unit circle, the first at angle `startDeg`.
    static std::vector<Vec2> Polygon(int n, float startDeg = 0.0f);
    // A star of n points alternating between radius 1 and `inner`.
    static std::vector<Vec2> Star(int n, float inner, float startDeg = 0.0f);

private:
    // Adds a triangle with its own vertices and flat normal; points in local space.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud);
    // Same, turned so that its normal leans toward `outward`.
    void QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);
    void TriangleFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);

    engine::Mesh mesh_;
    Mat4 placement_{1.0f};
    Vec4 color_{1.0f};
};

// Tidying of a finished mesh (after its uvs are painted) that keeps its look. Both drop
// triangles with a corner out of range and vertices no triangle uses.
//
// Removes the triangles from `firstTriangle` on whose corners all lie more than `margin`
// units inside the solid bounded by triangles [0, solidTriangles) (closed, convex, wound
// outward): the solid hides them from every side. The rest keep their order. Returns how
// many were removed.
std::size_t RemoveTrianglesInside(engine::Mesh& mesh, std::size_t solidTriangles,
                                  std::size_t firstTriangle, float margin);
// Lets the triangles share vertices whose attributes are all the same: the same look for
// less work per vertex. (An outline hull, pushed out along the mean normal of the vertices
// at a position, then weighs a face there once instead of once per triangle.)
void WeldVertices(engine::Mesh& mesh);

// Mesh checks used by the builders' tests and by debug code.
struct MeshCheck {
    bool indicesValid = false;  // triangles, every index in range, attributes sized
    bool normalsUnit = false;   // one unit normal per vertex
    bool closed = false;        // welded, every edge used once in each direction
    float volume = 0.0f;        // signed; positive when the faces point outward
};
MeshCheck CheckMesh(const engine::Mesh& mesh);

}  // namespace art
