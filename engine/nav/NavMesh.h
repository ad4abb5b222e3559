// The walkable surface of a world: built synchronously with Recast from triangle sources
// inside a box, queried with Detour. One per world (World::Get<NavMesh>()); a rebuild
// replaces the whole mesh.
//
// Source triangles follow the mesh convention the renderer culls by: cross(b − a, c − a)
// points out of the surface, up for a floor. Recast computes its walkable slope from the
// same cross product, so they are handed over as they are.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavBuildSource {
    std::shared_ptr<const Mesh> mesh;  // triangles in the mesh's local space
    Mat4 transform{1.0f};              // local to world
    int area = 0;                      // 0: walkable
};

// Agent and voxel settings of a build. Lengths in world units, angles in degrees.
struct NavBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
};

// Where the current mesh came from.
enum class NavMeshOrigin {
    None,    // no mesh
    Built,   // built with Recast by this Build
    Recent,  // one of the last meshes built in this process, from the same input
    Baked,   // the baked meshes of the packaged files, from the same input
};

class NavMesh : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Navigation;

    explicit NavMesh(World& world);
    ~NavMesh() override;

    // Rebuilds from `sources` clipped to the box (centre, size). Returns false, keeping no
    // mesh, when nothing walkable lies inside. Sources with no mesh are skipped. The last few
    // meshes built in the process are kept by what they were built from (settings and
    // triangles): the same input again gives the same mesh without building it anew.
    bool Build(const std::vector<NavBuildSource>& sources, const Bounds& box,
               const NavBuildSettings& settings = {});
    void Clear();
    bool hasMesh() const { return query_ != nullptr; }
    NavMeshOrigin origin() const { return hasMesh() ? origin_ : NavMeshOrigin::None; }
    // The Detour data of the current mesh; empty with no mesh.
    const std::vector<unsigned char>& data() const { return data_; }

    // Baked meshes: the meshes of the walkable layouts a game makes, built ahead by the same
    // code and packaged ("nav/meshes.bin" in the assets), so that a layout's first build in
    // a process is a look-up. Each keeps the whole input it was built from: a mesh is only
    // taken for the same settings and triangles, byte for byte; any other input is built.
    // The packaged file is read at the first Build of the process, unless ReadBaked ran.
    static constexpr const char* kBakedAsset = "nav/meshes.bin";
    // How many of the last meshes built a process keeps (and WriteBaked writes).
    static constexpr std::size_t kRecentMeshes = 8;
    // Replaces the baked meshes with those of `path`; false, with none kept and the reason
    // in `error`, when it cannot be read or is not a file of baked meshes.
    static bool ReadBaked(const std::string& path, std::string& error);
    // Writes the meshes built or taken in this process (the last few) as a baked file.
    static bool WriteBaked(const std::string& path, std::string& error);
    // Forgets the recent and the baked meshes, and reads no packaged file after (tools
    // and tests: every layout is then built with Recast).
    static void ForgetBuilt();
    const NavBuildSettings& settings() const { return settings_; }
    // Milliseconds the last Build took.
    double lastBuildMs() const { return lastBuildMs_; }

    // The point of the mesh nearest to `p` within `extents` (half sizes); false if none.
    bool SamplePosition(Vec3 p, Vec3 extents, Vec3* out) const;
    // Walks from `from` toward `to` along the surface, stopping or sliding at its edges;
    // the result lies on the mesh. Returns `from` when `from` is not on the mesh.
    Vec3 MoveAlongSurface(Vec3 from, Vec3 to) const;

private:
    // Takes a copy of built Detour data as the mesh; false (and no mesh) when it does not load.
    bool Use(const std::vector<unsigned char>& built, NavMeshOrigin origin);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    NavBuildSettings settings_;
    NavMeshOrigin origin_ = NavMeshOrigin::None;
    std::vector<unsigned char> data_;
    double lastBuildMs_ = 0.0;
};

}  // namespace engine
