/*
 * Collects coloured triangles into one mesh and offers tools to trim, weld and check a finished
 * one. The shape methods end in Triangle, most of them by way of QuadFacing or Loft, while Merge
 * copies an existing mesh in directly. Colour and placement are state: set them before a shape,
 * and they hold for the shapes that follow until set again. Triangle gives each corner its own
 * vertex with the face's normal, which makes the flat shading; WeldVertices can later join the
 * corners that are equal in everything.
 */
#include "game/art/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 Apply(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1.0f));
}

// Twice the triangle's area, as the length of the cross product; 0 when the corners lie on a line.
float Area2(Vec3 a, Vec3 b, Vec3 c) {
    return glm::length(glm::cross(b - a, c - a));
}

}  // namespace

MeshBuilder& MeshBuilder::Color(Vec4 color) {
    color_ = color;
    return *this;
}

// Replaces the earlier placement and does not add to it, so a call without rotation or scale does
// not inherit them from the last one.
MeshBuilder& MeshBuilder::At(Vec3 position, Quat rotation, Vec3 scale) {
    placement_ = engine::TRS(position, rotation, scale);
    return *this;
}

MeshBuilder& MeshBuilder::At(const Mat4& placement) {
    placement_ = placement;
    return *this;
}

// Corners must run counter-clockwise as seen from outside, because the normal is taken from that
// order. They come in local space and are placed here, once.
void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
    a = Apply(placement_, a);
    b = Apply(placement_, b);
    c = Apply(placement_, c);
    // A mirroring placement turns the winding inside out; turn it back.
    if (glm::determinant(glm::mat3(placement_)) < 0.0f) {
        std::swap(b, c);
        std::swap(ub, uc);
    }
    // A triangle without area has no normal, and normalizing a zero vector would give NaN. Loft
    // depends on this: where a ring shrinks to a point, half of its side triangles collapse and
    // are dropped here.
    if (Area2(a, b, c) < 1e-10f) return;
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (auto [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uvs.push_back(uv);
        mesh_.colors.push_back(color_);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

// Split along a-c. If the four corners are not in one plane, the quad folds on that diagonal and
// its halves get different normals.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    Triangle(a, b, c, ua, ub, uc);
    Triangle(a, c, d, ua, uc, ud);
}

// Lets callers list corners without minding the winding. The test is made in local space, where
// outward is given too; Triangle deals with a mirroring placement. The flipped order a, d, c, b
// keeps each corner's own texture coordinate.
void MeshBuilder::QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    const Vec2 u0(0, 0), u1(1, 0), u2(1, 1), u3(0, 1);
    if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f)
        Quad(a, b, c, d, u0, u1, u2, u3);
    else
        Quad(a, d, c, b, u0, u3, u2, u1);
}

void MeshBuilder::TriangleFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    const Vec2 u0(0, 0), u1(1, 0), u2(0.5f, 1);
    if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f)
        Triangle(a, b, c, u0, u1, u2);
    else
        Triangle(a, c, b, u0, u2, u1);
}

MeshBuilder& MeshBuilder::Box(Vec3 size, Vec3 center) {
    const Vec3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return center + Vec3(x * h.x, y * h.y, z * h.z); };
    // Corners listed so that u and v of each face run along its axes.
    QuadFacing(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), Vec3(1, 0, 0));
    QuadFacing(P(-1, -1, 1), P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), Vec3(-1, 0, 0));
    QuadFacing(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), Vec3(0, 1, 0));
    QuadFacing(P(-1, -1, 1), P(1, -1, 1), P(1, -1, -1), P(-1, -1, -1), Vec3(0, -1, 0));
    QuadFacing(P(1, -1, 1), P(-1, -1, 1), P(-1, 1, 1), P(1, 1, 1), Vec3(0, 0, 1));
    QuadFacing(P(-1, -1, -1), P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), Vec3(0, 0, -1));
    return *this;
}

MeshBuilder& MeshBuilder::BeveledBox(Vec3 size, float bevel, Vec3 center) {
    const Vec3 h = size * 0.5f;
    // The bevel stays just under half the smallest side, so the flat faces keep some width: a size
    // of (2, 1, 1) with a bevel of 0.8 gets 0.4995.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    // Without a bevel the edge strips and corner triangles would have no area, so a plain box does
    // the job. A box with a side of 0 ends up here as well.
    if (b <= 0.0f) return Box(size, center);
    // Each corner (sx, sy, sz) has one point on each of its three faces.
    auto corner = [&](int axis, float sx, float sy, float sz) {
        // Pulled in by b on all axes, then pushed back out on the face's own axis. For a cube of
        // size 2 with b = 0.25, corner(0, 1, 1, 1) is (1, 0.75, 0.75).
        Vec3 p(sx * (h.x - b), sy * (h.y - b), sz * (h.z - b));
        p[axis] = Vec3(sx * h.x, sy * h.y, sz * h.z)[axis];
        return center + p;
    };
    const float s[2] = {-1.0f, 1.0f};
    for (int axis = 0; axis < 3; ++axis) {
        // The two other axes, in cyclic order: axis 1 gives u = 2 and v = 0.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : s) {
            Vec3 sg[4];
            const float uu[4] = {-1, 1, 1, -1}, vv[4] = {-1, -1, 1, 1};
            Vec3 q[4];
            for (int k = 0; k < 4; ++k) {
                sg[k][axis] = side;
                sg[k][u] = uu[k];
                sg[k][v] = vv[k];
                q[k] = corner(axis, sg[k].x, sg[k].y, sg[k].z);
            }
            Vec3 out(0.0f);
            out[axis] = side;
            QuadFacing(q[0], q[1], q[2], q[3], out);
        }
    }
    // Edge strips: between the faces of axes a and c along the third axis.
    for (int along = 0; along < 3; ++along) {
        const int a = (along + 1) % 3, c = (along + 2) % 3;
        for (float sa : s) {
            for (float sc : s) {
                Vec3 lo(0.0f), hi(0.0f);
                lo[a] = hi[a] = sa;
                lo[c] = hi[c] = sc;
                lo[along] = -1.0f;
                hi[along] = 1.0f;
                Vec3 out(0.0f);
                out[a] = sa;
                out[c] = sc;
                // The strip uses the very points of the two faces it joins, so no gap opens. Its
                // outward direction is the diagonal between them.
                QuadFacing(corner(a, lo.x, lo.y, lo.z), corner(c, lo.x, lo.y, lo.z),
                           corner(c, hi.x, hi.y, hi.z), corner(a, hi.x, hi.y, hi.z), out);
            }
        }
    }
    // One triangle closes each corner. With 6 faces and 12 strips of two triangles each, that
    // makes 44 in all.
    for (float sx : s) {
        for (float sy : s) {
            for (float sz : s) {
                TriangleFacing(corner(0, sx, sy, sz), corner(1, sx, sy, sz), corner(2, sx, sy, sz),
                               Vec3(sx, sy, sz));
            }
        }
    }
    return *this;
}

// One-sided, facing up; size.y runs along z.
MeshBuilder& MeshBuilder::Plane(Vec2 size, Vec3 center) {
    const Vec2 h = size * 0.5f;
    const Vec3 a = center + Vec3(-h.x, 0, -h.y), b = center + Vec3(h.x, 0, -h.y);
    const Vec3 c = center + Vec3(h.x, 0, h.y), d = center + Vec3(-h.x, 0, h.y);
    QuadFacing(a, b, c, d, Vec3(0, 1, 0));
    return *this;
}

// Joins copies of one outline, stacked along y, into a skin with caps. The outline's x and y
// become x and z, scaled and turned per ring. Fewer than 3 points or 2 rings add nothing. The caps
// are fans around the axis, so the origin must lie inside the outline with a straight view of
// every edge.
MeshBuilder& MeshBuilder::Loft(const std::vector<Vec2>& outlineIn,
                               const std::vector<LoftRing>& ringsIn) {
    if (outlineIn.size() < 3 || ringsIn.size() < 2) return *this;
    std::vector<Vec2> outline = outlineIn;
    std::vector<LoftRing> rings = ringsIn;
    // The winding below assumes the outline turns from +x toward +z and the rings rise.
    float area = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        // Sums to twice the signed area; negative means the outline turns the other way.
        area += p.x * q.y - q.x * p.y;
    }
    if (area < 0.0f) std::reverse(outline.begin(), outline.end());
    // Only the first and last heights are compared. A reversed ring keeps its own scale and twist,
    // so the shape stays the same.
    if (rings.back().y < rings.front().y) std::reverse(rings.begin(), rings.end());

    const int n = static_cast<int>(outline.size());
    const int r = static_cast<int>(rings.size());
    auto point = [&](int ri, int j) {
        const LoftRing& ring = rings[ri];
        // The modulo lets j = n stand for the first point again, which closes the loop.
        const Vec2 o = outline[j % n];
        const float t = glm::radians(ring.twist), cs = std::cos(t), sn = std::sin(t);
        const Vec2 p(o.x * cs - o.y * sn, o.x * sn + o.y * cs);
        return Vec3(p.x * ring.scale, ring.y, p.y * ring.scale);
    };
    for (int ri = 0; ri + 1 < r; ++ri) {
        // v follows the ring's number, not its height: five rings are 0.25 apart however they are
        // spaced.
        const float v0 = static_cast<float>(ri) / (r - 1),
                    v1 = static_cast<float>(ri + 1) / (r - 1);
        for (int j = 0; j < n; ++j) {
            // The last segment ends at u = 1 and not back at 0, so a texture does not run
            // backwards across the seam.
            const float u0 = static_cast<float>(j) / n, u1 = static_cast<float>(j + 1) / n;
            const Vec3 a = point(ri, j), b = point(ri, j + 1);
            const Vec3 c = point(ri + 1, j + 1), d = point(ri + 1, j);
            Triangle(a, d, c, {u0, v0}, {u0, v1}, {u1, v1});
            Triangle(a, c, b, {u0, v0}, {u1, v1}, {u1, v0});
        }
    }
    auto capUv = [&](Vec3 p, float scale) {
        // Fits the ring's unit circle into the texture square, with the axis at (0.5, 0.5).
        const float k = scale > 0.0f ? 0.5f / scale : 0.0f;
        return Vec2(0.5f + p.x * k, 0.5f + p.z * k);
    };
    // A ring of scale 0 is already closed by its point and needs no cap.
    if (rings.front().scale > 0.0f) {
        const Vec3 ctr(0, rings.front().y, 0);
        for (int j = 0; j < n; ++j) {
            const Vec3 p = point(0, j), q = point(0, j + 1);
            Triangle(ctr, p, q, {0.5f, 0.5f}, capUv(p, rings.front().scale),
                     capUv(q, rings.front().scale));
        }
    }
    if (rings.back().scale > 0.0f) {
        const Vec3 ctr(0, rings.back().y, 0);
        for (int j = 0; j < n; ++j) {
            const Vec3 p = point(r - 1, j), q = point(r - 1, j + 1);
            // The order is the reverse of the bottom cap's, so this one faces up.
            Triangle(ctr, q, p, {0.5f, 0.5f}, capUv(q, rings.back().scale),
                     capUv(p, rings.back().scale));
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(float radiusBottom, float radiusTop, float height, int segments,
                                   Vec3 base) {
    const Mat4 saved = placement_;
    // Multiplied on the right, so base is a shift in the shape's own space, before the current
    // placement turns or scales it. The old placement is put back afterwards, or later shapes
    // would move too.
    placement_ = placement_ * glm::translate(Mat4(1.0f), base);
    Loft(Polygon(std::max(3, segments)), {{radiusBottom, 0.0f, 0.0f}, {radiusTop, height, 0.0f}});
    placement_ = saved;
    return *this;
}

// Here rings counts the bands between the poles, at least 2. With 3 the profile stands at -90,
// -30, 30 and 90 degrees, with radii of 0, 0.87, 0.87 and 0 times radius.
MeshBuilder& MeshBuilder::Sphere(float radius, int segments, int rings, Vec3 center) {
    rings = std::max(2, rings);
    std::vector<LoftRing> profile;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -kPi / 2 + kPi * static_cast<float>(i) / rings;
        const bool pole = (i == 0 || i == rings);
        // The poles are set to exactly 0, since the float cosine of 90 degrees is not quite 0 and
        // Loft would take the rest for a ring that needs a cap.
        profile.push_back({pole ? 0.0f : radius * std::cos(phi), radius * std::sin(phi), 0.0f});
    }
    const Mat4 saved = placement_;
    placement_ = placement_ * glm::translate(Mat4(1.0f), center);
    Loft(Polygon(std::max(3, segments), 0.0f), profile);
    placement_ = saved;
    return *this;
}

// A topScale of 0 gives a pyramid; other values taper or widen the top.
MeshBuilder& MeshBuilder::Extrude(const std::vector<Vec2>& outline, float height, float topScale) {
    return Loft(outline, {{1.0f, 0.0f, 0.0f}, {topScale, height, 0.0f}});
}

MeshBuilder& MeshBuilder::Merge(const engine::Mesh& src) {
    // The inverse transpose keeps normals upright on their surface under uneven scaling. It needs
    // a placement that can be inverted, so no scale of 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement_)));
    const bool mirrored = glm::determinant(glm::mat3(placement_)) < 0.0f;
    // Taken before the vertices are added: it is the offset that moves the source's indices to
    // their new place.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (std::size_t i = 0; i < src.positions.size(); ++i) {
        mesh_.positions.push_back(Apply(placement_, src.positions[i]));
        const Vec3 n = i < src.normals.size() ? src.normals[i] : Vec3(0, 1, 0);
        mesh_.normals.push_back(engine::Normalized(normalMatrix * n));
        mesh_.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2(0.0f));
        mesh_.colors.push_back((i < src.colors.size() ? src.colors[i] : Vec4(1.0f)) * color_);
    }
    for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        const std::uint32_t a = base + src.indices[i];
        std::uint32_t b = base + src.indices[i + 1], c = base + src.indices[i + 2];
        // Only the winding needs turning; the normals already came out right through their matrix.
        if (mirrored) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    return *this;
}

// Copies the mesh, so the builder can go on growing and build again without changing what it gave
// out.
std::shared_ptr<engine::Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<engine::Mesh>(mesh_);
    mesh->name = std::move(name);
    return mesh;
}

// Corners on the unit circle, turning from +x toward +y: n = 4 from 0 degrees gives (1, 0), (0,
// 1), (-1, 0), (0, -1).
std::vector<Vec2> MeshBuilder::Polygon(int n, float startDeg) {
    std::vector<Vec2> out;
    for (int k = 0; k < n; ++k) {
        const float t = glm::radians(startDeg) + 2.0f * kPi * static_cast<float>(k) / n;
        out.emplace_back(std::cos(t), std::sin(t));
    }
    return out;
}

std::vector<Vec2> MeshBuilder::Star(int n, float inner, float startDeg) {
    std::vector<Vec2> out;
    // Two points per spike, with even ones at radius 1 and odd ones at inner. Five spikes make ten
    // points, 36 degrees apart.
    for (int k = 0; k < 2 * n; ++k) {
        const float t = glm::radians(startDeg) + kPi * static_cast<float>(k) / n;
        const float rad = (k % 2 == 0) ? 1.0f : inner;
        out.emplace_back(rad * std::cos(t), rad * std::sin(t));
    }
    return out;
}

namespace {

// Keeps the vertices listed by `remap` (old index → new index, or -1 to drop), in order.
void CompactVertices(engine::Mesh& mesh, const std::vector<std::int64_t>& remap, std::size_t kept) {
    auto compact = [&](auto& attribute) {
        // An array without one entry per old vertex, such as an empty one, is left as it is.
        if (attribute.size() != remap.size()) return;
        std::remove_reference_t<decltype(attribute)> out(kept);
        for (std::size_t i = 0; i < remap.size(); ++i) {
            if (remap[i] >= 0) out[static_cast<std::size_t>(remap[i])] = attribute[i];
        }
        attribute = std::move(out);
    };
    compact(mesh.normals);
    compact(mesh.uvs);
    compact(mesh.colors);
    compact(mesh.positions);
    // Every index must name a kept vertex by now; a -1 would turn into a huge index.
    for (std::uint32_t& i : mesh.indices)
        i = static_cast<std::uint32_t>(remap[i]);
}

// Removes the triangles for which `drop(triangle)` holds, and those with a corner out of
// range (which no one can draw), then the vertices no triangle uses any more.
template <typename Drop>
void RemoveTriangles(engine::Mesh& mesh, Drop drop) {
    const std::size_t n = mesh.positions.size();
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* corner = &mesh.indices[t];
        // The range test comes first, so drop may read the corners' positions without a check of
        // its own. It gets the triangle's number in the old list, which stays unchanged until the
        // loop is done.
        if (corner[0] >= n || corner[1] >= n || corner[2] >= n || drop(t / 3)) continue;
        kept.insert(kept.end(), corner, corner + 3);
    }
    mesh.indices = std::move(kept);
    std::vector<bool> used(n, false);
    for (std::uint32_t i : mesh.indices)
        used[i] = true;
    std::vector<std::int64_t> remap(n, -1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Numbers the used vertices in order: used, unused, used becomes 0, -1, 1.
        if (used[i]) remap[i] = static_cast<std::int64_t>(next++);
    }
    CompactVertices(mesh, remap, next);
}

}  // namespace

// Takes the first solidTriangles triangles as a convex solid wound outward, and removes later
// triangles that lie wholly within it. Because the solid is convex, three corners inside mean the
// whole triangle is inside. Returns how many were removed for that reason; vertex and triangle
// numbers held from before are no longer valid.
std::size_t RemoveTrianglesInside(engine::Mesh& mesh, std::size_t solidTriangles,
                                  std::size_t firstTriangle, float margin) {
    struct Plane {
        Vec3 n;
        float d;
    };
    const std::size_t n = mesh.positions.size();
    std::vector<Plane> planes;
    for (std::size_t t = 0; t < solidTriangles && 3 * t + 2 < mesh.indices.size(); ++t) {
        const std::uint32_t* corner = &mesh.indices[3 * t];
        if (corner[0] >= n || corner[1] >= n || corner[2] >= n) continue;
        const Vec3 a = mesh.positions[corner[0]], b = mesh.positions[corner[1]],
                   c = mesh.positions[corner[2]];
        const Vec3 normal = glm::cross(b - a, c - a);
        // A sliver bounds nothing; leaving it out only makes the solid look larger, so
        // it could hide more than it does: refuse to remove anything instead.
        if (glm::length(normal) < 1e-12f) return 0;
        const Vec3 unit = glm::normalize(normal);
        planes.push_back({unit, glm::dot(unit, a)});
    }
    if (planes.empty()) return 0;
    auto inside = [&](Vec3 p) {
        // Negative is behind the plane. With a face at x = 1 and a margin of 0.01, a point at x =
        // 0.995 is only 0.005 deep and counts as outside.
        return std::all_of(planes.begin(), planes.end(),
                           [&](const Plane& q) { return glm::dot(q.n, p) - q.d < -margin; });
    };
    std::size_t removed = 0;
    RemoveTriangles(mesh, [&](std::size_t t) {
        // Triangles before firstTriangle stay even when they are inside.
        if (t < firstTriangle) return false;
        for (std::size_t k = 0; k < 3; ++k) {
            if (!inside(mesh.positions[mesh.indices[3 * t + k]])) return false;
        }
        ++removed;
        return true;
    });
    return removed;
}

void WeldVertices(engine::Mesh& mesh) {
    // Drops nothing by choice, but clears out triangles with bad indices and unused vertices, so
    // the lookups below stay in range.
    RemoveTriangles(mesh, [](std::size_t) { return false; });
    const std::size_t n = mesh.positions.size();
    // Equality of every attribute: welding changes nothing a vertex shader sees.
    auto key = [&](std::size_t i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0.0f);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(0.0f);
        // Compared exactly, so corners on a hard edge stay apart through their normals. A box of
        // size 2 goes from 36 vertices to 24, four per face.
        return std::array<float, 12>{p.x,  p.y,  p.z, nn.x, nn.y, nn.z,
                                     uv.x, uv.y, c.r, c.g,  c.b,  c.a};
    };
    std::map<std::array<float, 12>, std::uint32_t> seen;
    std::vector<std::uint32_t> first(n);  // the first vertex equal to each one
    std::vector<std::int64_t> remap(n, -1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [it, added] = seen.emplace(key(i), static_cast<std::uint32_t>(i));
        first[i] = it->second;
        if (added) remap[i] = static_cast<std::int64_t>(next++);
    }
    // Point at the first equal vertex before compacting, since the duplicates have -1 in remap.
    for (std::uint32_t& i : mesh.indices)
        i = first[i];
    CompactVertices(mesh, remap, next);
}

// Reports on a mesh without changing it. Volume and closedness are worked out only when the
// indices are valid, because the loops below read positions unchecked.
MeshCheck CheckMesh(const engine::Mesh& m) {
    MeshCheck r;
    const std::size_t n = m.positions.size();
    r.indicesValid =
        m.indices.size() % 3 == 0 && !m.indices.empty() &&
        std::all_of(m.indices.begin(), m.indices.end(), [n](std::uint32_t i) { return i < n; }) &&
        (m.uvs.empty() || m.uvs.size() == n) && (m.colors.empty() || m.colors.size() == n);
    r.normalsUnit = m.normals.size() == n &&
                    std::all_of(m.normals.begin(), m.normals.end(),
                                [](Vec3 v) { return std::fabs(glm::length(v) - 1.0f) < 1e-3f; });
    if (!r.indicesValid) return r;

    // Weld positions on a fine grid, then every directed edge must appear once and its
    // reverse once: the surface is closed and consistently wound.
    std::map<std::tuple<long, long, long>, int> weld;
    std::vector<int> id(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Cells are 0.0001 wide: x = 0.12341 and x = 0.12343 both round to 1234 and count as one
        // point.
        const Vec3 p = m.positions[i] * 1e4f;
        const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        id[i] = weld.emplace(key, static_cast<int>(weld.size())).first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        // Signed volume of the tetrahedron from the origin to this triangle. Over a closed surface
        // wound outward the parts outside cancel and the sum is positive; wound inward it is
        // negative.
        r.volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
        for (int k = 0; k < 3; ++k) {
            const int u = id[m.indices[t + k]], v = id[m.indices[t + (k + 1) % 3]];
            // An edge whose ends fell into one cell has no length and is left out.
            if (u != v) ++edges[{u, v}];
        }
    }
    r.closed = !edges.empty();
    for (const auto& [e, count] : edges) {
        const auto back = edges.find({e.second, e.first});
        // Two solids that touch along an edge give it a count of 2, so they fail here even if each
        // is closed by itself.
        if (count != 1 || back == edges.end() || back->second != 1) {
            r.closed = false;
            break;
        }
    }
    return r;
}

}  // namespace art
