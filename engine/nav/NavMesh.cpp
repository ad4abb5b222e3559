/*
 * Builds a walkable mesh from world-space triangles with Recast and answers position queries on it
 * with Detour. Build turns the sources and settings into a key, looks for finished data among the
 * recent and then the baked meshes, and runs the Recast stages only when both miss. Each route
 * ends in Use, which gives Detour its own copy of the data and sets up the query that
 * SamplePosition and MoveAlongSurface need. The store of finished meshes is shared by all NavMesh
 * objects, and ReadBaked and WriteBaked move it from and to a file.
 */
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

namespace engine {
namespace {

// Each polygon gets this bit. The default filter accepts a polygon when at least one of its flags
// is set.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxNodes = 2048;

// Every polygon walkable at cost 1: made once, since making one sets all its area costs.
const dtQueryFilter& DefaultFilter() {
    static const dtQueryFilter filter;
    return filter;
}

// Owns the intermediate Recast objects, so that every early return in Build frees them. The free
// functions accept null, which covers stages that were not reached.
struct RecastScratch {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Built meshes by what they were built from: the voxel settings and every input triangle,
// byte for byte. The walkable area of a stage switches between a few layouts (a bridge in or
// out, the floor of one size or another); each is built once per run and reused as it was,
// or taken from the baked meshes when they hold it.
class BuiltMeshes {
public:
    static constexpr std::size_t kLayouts = NavMesh::kRecentMeshes;

    struct Entry {
        std::string key;
        std::vector<unsigned char> data;
    };

    // Both structs go in, because cfg alone loses detail: with a cell height of 0.25, agent
    // heights 1.8 and 1.9 both round up to 8 cells, yet the Detour data stores the exact height.
    // The comparison is by bytes, so the smallest change in a vertex gives another key.
    static std::string Key(const rcConfig& cfg, const NavBuildSettings& s,
                           const std::vector<float>& verts, const std::vector<int>& tris) {
        std::string key;
        key.reserve(sizeof cfg + sizeof s + verts.size() * sizeof(float) +
                    tris.size() * sizeof(int));
        Append(key, &cfg, sizeof cfg);
        Append(key, &s, sizeof s);
        Append(key, verts.data(), verts.size() * sizeof(float));
        Append(key, tris.data(), tris.size() * sizeof(int));
        return key;
    }
    // The Detour data built from `key`, or null.
    const std::vector<unsigned char>* Find(const std::string& key) {
        // Splicing relinks the node without copying its data. It changes the list during the loop,
        // which is fine only because the function returns straight after.
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->key != key) continue;
            entries_.splice(entries_.begin(), entries_, it);  // most recently used first
            return &entries_.front().data;
        }
        return nullptr;
    }
    // Does not look for an existing entry, so call it only after Find has missed. The least
    // recently used entry drops out beyond kLayouts. The returned reference stays valid until its
    // entry is dropped or Forget runs.
    const std::vector<unsigned char>& Add(std::string key, std::vector<unsigned char> data) {
        entries_.push_front({std::move(key), std::move(data)});
        if (entries_.size() > kLayouts) entries_.pop_back();
        return entries_.front().data;
    }
    const std::list<Entry>& recent() const { return entries_; }

    // The baked mesh of `key`, or null; reads the packaged file the first time.
    const Entry* FindBaked(const std::string& key) {
        // The flag is set before the attempt, so a missing or refused file is not tried again on
        // each build. A missing file is silent; one that is present but refused is logged.
        if (!bakedRead_) {
            bakedRead_ = true;
            const std::string path = AssetPath(NavMesh::kBakedAsset);
            std::error_code ec;
            std::string error;
            if (std::filesystem::is_regular_file(path, ec) && !NavMesh::ReadBaked(path, error))
                Log::Error("NavMesh: the baked meshes are not used (" + error + ")");
        }
        for (const Entry& e : baked_)
            if (e.key == key) return &e;
        return nullptr;
    }
    // Also counts as having read the packaged file, so a set installed explicitly is not replaced
    // later by the first lookup.
    void SetBaked(std::vector<Entry> baked) {
        bakedRead_ = true;
        baked_ = std::move(baked);
    }
    // Because SetBaked marks the file as read, the packaged meshes do not come back by themselves;
    // the next build runs Recast unless ReadBaked is called first.
    void Forget() {
        entries_.clear();
        SetBaked({});
    }

private:
    static void Append(std::string& key, const void* bytes, std::size_t n) {
        key.append(static_cast<const char*>(bytes), n);
    }
    std::list<Entry> entries_;
    std::vector<Entry> baked_;
    bool bakedRead_ = false;
};

// One store for the whole process, made on first use. It has no lock, so calls that reach it must
// not overlap between threads.
BuiltMeshes& Built() {
    static BuiltMeshes built;
    return built;
}

// The baked file: the magic, the number of meshes, then for each its key and its Detour
// data, each as a 32-bit length (in the byte order of the machine; every target of the game
// is little-endian) and the bytes.
constexpr char kBakedMagic[8] = {'M', 'I', 'N', 'E', 'N', 'A', 'V', '1'};
constexpr std::uint32_t kMostBaked = 64;
// 16 MiB for a single key or data block. Lengths from the file are compared with this before
// memory is reserved for them.
constexpr std::uint32_t kLargestPart = 16u << 20;

}  // namespace

// Drops the current baked set first, so a failed read leaves none in use. Entries are collected in
// a local vector and installed only after the whole file has been accepted.
bool NavMesh::ReadBaked(const std::string& path, std::string& error) {
    Built().SetBaked({});
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    auto readCount = [&in](std::uint32_t& n) {
        return static_cast<bool>(in.read(reinterpret_cast<char*>(&n), sizeof n));
    };
    char magic[sizeof kBakedMagic] = {};
    std::uint32_t count = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kBakedMagic, sizeof magic) != 0 ||
        !readCount(count) || count > kMostBaked) {
        error = path + " is not a file of baked meshes";
        return false;
    }
    std::vector<BuiltMeshes::Entry> baked(count);
    for (BuiltMeshes::Entry& e : baked) {
        std::uint32_t keySize = 0, dataSize = 0;
        if (!readCount(keySize) || keySize == 0 || keySize > kLargestPart) break;
        e.key.resize(keySize);
        if (!in.read(e.key.data(), keySize) || !readCount(dataSize) || dataSize == 0 ||
            dataSize > kLargestPart)
            break;
        e.data.resize(dataSize);
        if (!in.read(reinterpret_cast<char*>(e.data.data()), dataSize)) break;
    }
    // A short read has left the stream in a failed state, and bytes after the last entry show up
    // as a peek that is not end of file.
    if (!in || in.peek() != std::ifstream::traits_type::eof()) {
        error = path + " is cut short or too long";
        return false;
    }
    Built().SetBaked(std::move(baked));
    return true;
}

// Writes only the recent list. Baked meshes that a build has used are in it as well, because Build
// adds them there.
bool NavMesh::WriteBaked(const std::string& path, std::string& error) {
    // Sorted by key, so that the same layouts give the same file.
    std::vector<const BuiltMeshes::Entry*> entries;
    for (const BuiltMeshes::Entry& e : Built().recent())
        entries.push_back(&e);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return a->key < b->key; });
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto writeCount = [&out](std::size_t n) {
        const auto v = static_cast<std::uint32_t>(n);
        out.write(reinterpret_cast<const char*>(&v), sizeof v);
    };
    out.write(kBakedMagic, sizeof kBakedMagic);
    writeCount(entries.size());
    for (const BuiltMeshes::Entry* e : entries) {
        writeCount(e->key.size());
        out.write(e->key.data(), static_cast<std::streamsize>(e->key.size()));
        writeCount(e->data.size());
        out.write(reinterpret_cast<const char*>(e->data.data()),
                  static_cast<std::streamsize>(e->data.size()));
    }
    // Closing flushes the buffer, so the check below also catches errors that appear only when the
    // last bytes are written.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

void NavMesh::ForgetBuilt() {
    Built().Forget();
}

NavMesh::NavMesh(World& /*world*/) {}

NavMesh::~NavMesh() {
    Clear();
}

// The query refers to the mesh and so goes first. Both free functions accept null, so clearing an
// empty object is fine.
void NavMesh::Clear() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    origin_ = NavMeshOrigin::None;
    data_.clear();
}

// Starts by clearing, so a false result leaves no mesh, and the queries then report no position or
// return their start point. The settings are kept because MoveAlongSurface takes its search height
// from them.
bool NavMesh::Build(const std::vector<NavBuildSource>& sources, const Bounds& box,
                    const NavBuildSettings& s) {
    const auto t0 = std::chrono::steady_clock::now();
    Clear();
    settings_ = s;

    // World-space triangles as every mesh winds them, cross(b − a, c − a) out of the
    // surface: up for a floor, which is what Recast takes as walkable.
    std::vector<float> verts;
    std::vector<int> tris;
    // The limits start inverted, so the first vertex sets both.
    Vec3 lo(1e30f), hi(-1e30f);
    const Vec3 boxMin = box.min(), boxMax = box.max();
    for (const auto& src : sources) {
        if (!src.mesh) continue;
        const Mesh& m = *src.mesh;
        // Offset of this source's vertices in the shared list: after a source with 4 vertices,
        // index 2 of the next one becomes 6.
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vec3& p : m.positions) {
            const Vec3 w = Vec3(src.transform * Vec4(p, 1.0f));
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        // Leftover indices that do not fill a triangle are skipped. Bounds grow only from vertices
        // that a triangle uses, so stray ones do not enlarge the grid.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const int a = base + static_cast<int>(m.indices[i]);
            const int b = base + static_cast<int>(m.indices[i + 1]);
            const int c = base + static_cast<int>(m.indices[i + 2]);
            tris.insert(tris.end(), {a, b, c});
            for (int v : {a, b, c}) {
                const std::size_t i = static_cast<std::size_t>(v) * 3;
                const Vec3 w(verts[i], verts[i + 1], verts[i + 2]);
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        }
    }
    if (tris.empty()) return false;
    // Only the part of the sources inside the box is voxelised.
    lo = glm::max(lo, boxMin);
    hi = glm::min(hi, boxMax);
    lo.y -= s.cellHeight;  // room for flat floors at the box's edge
    hi.y += s.agentHeight;
    // Sources beside the box leave an inverted range: x from 0 to 2 against a box starting at 5
    // gives lo 5 and hi 2.
    if (lo.x >= hi.x || lo.z >= hi.z) return false;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. With cells of 0.25, a height of 1.9 becomes 8 cells and a climb
    // of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Twelve world units expressed in cells, 48 for a cell size of 0.25. The two region areas
    // below are cell counts, so 400 cells of that size cover 25 square units.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 400;
    // Six is the most vertices Detour allows in a polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Must follow the bounds and grid size, since they are part of cfg and therefore of the key. A
    // different box that clips the sources differently gives a different key.
    std::string key = BuiltMeshes::Key(cfg, s, verts, tris);
    // Shared end of the three routes: installs the data and records the milliseconds since Build
    // began, including the time spent on gathering triangles and looking up the key.
    const auto taken = [&](const std::vector<unsigned char>& data, NavMeshOrigin origin) {
        const bool ok = Use(data, origin);
        lastBuildMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        return ok;
    };
    if (const std::vector<unsigned char>* built = Built().Find(key))
        return taken(*built, NavMeshOrigin::Recent);
    // A baked mesh that Detour refuses is built anew.
    if (const BuiltMeshes::Entry* baked = Built().FindBaked(key)) {
        // A copy, since it is moved into the recent list while the baked set keeps its own. The
        // next build with this key is then found by Find.
        std::vector<unsigned char> data = baked->data;
        if (taken(data, NavMeshOrigin::Baked)) {
            Built().Add(std::move(key), std::move(data));
            return true;
        }
    }

    // False turns off Recast's own logging and timers; failures are reported through Log below.
    rcContext ctx(false);
    RecastScratch r;
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    // Zero is Recast's unwalkable area. rcMarkWalkableTriangles only marks the triangles that are
    // flat enough and leaves the others as they are, so the zeros matter.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    r.hf = rcAllocHeightfield();
    if (!r.hf || !rcCreateHeightfield(&ctx, *r.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                      cfg.cs, cfg.ch)) {
        Log::Error("NavMesh: cannot allocate the height field");
        return false;
    }
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *r.hf,
                              cfg.walkableClimb)) {
        Log::Error("NavMesh: rasterisation failed");
        return false;
    }
    // The order counts. The first filter makes low obstacles within climbing height walkable, and
    // the ledge filter has to run after it or its result would be overridden. The last one removes
    // spans without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.hf);

    r.chf = rcAllocCompactHeightfield();
    // Each step needs the one before it, and the chain stops at the first failure. Eroding by the
    // agent radius keeps the mesh away from walls, so queries can treat the agent as a point. The
    // regions are grown from the distance field.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf, *r.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf) ||
        !rcBuildDistanceField(&ctx, *r.chf) ||
        !rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("NavMesh: region build failed");
        return false;
    }
    r.cset = rcAllocContourSet();
    r.pmesh = rcAllocPolyMesh();
    r.dmesh = rcAllocPolyMeshDetail();
    // Contours trace the regions with simplified edges, the polygon mesh is made from the
    // contours, and the detail mesh samples the compact field to restore the heights that flat
    // polygons lose.
    if (!rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset) ||
        !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *r.dmesh)) {
        Log::Error("NavMesh: polygon build failed");
        return false;
    }
    // Nothing walkable remained, for instance because erosion consumed a narrow floor. This is a
    // plain false without a log entry, unlike the failures above.
    if (r.pmesh->npolys == 0) return false;
    // The default query filter rejects polygons without flags.
    for (int i = 0; i < r.pmesh->npolys; ++i)
        r.pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    // Detour takes the agent's size in world units, not the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    // Polygon vertices are stored in cells from bmin, and these sizes scale them back: with cs
    // 0.25, a vertex x of 8 lies 2 units from bmin.x.
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The bounding volume tree lets a nearest-polygon search skip most of the tile.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
        Log::Error("NavMesh: cannot create the Detour data");
        return false;
    }
    // The store takes its own copy, so Detour's buffer can be freed right away. Use does not touch
    // the store, which keeps this reference valid during the call below.
    const std::vector<unsigned char>& built =
        Built().Add(std::move(key), std::vector<unsigned char>(data, data + dataSize));
    dtFree(data);
    return taken(built, NavMeshOrigin::Built);
}

// The argument must not be this object's data_, because Clear empties that before the copy is
// made.
bool NavMesh::Use(const std::vector<unsigned char>& built, NavMeshOrigin origin) {
    Clear();
    // Detour owns and frees its copy of the data.
    const int size = static_cast<int>(built.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(built.size(), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, built.data(), built.size());
    mesh_ = dtAllocNavMesh();
    // The flag hands the buffer to the mesh once init succeeds, which is why it comes from
    // dtAlloc. After a failed init it is still ours and is freed by hand; from the query step on,
    // Clear releases it with the mesh.
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Clear();
        Log::Error("NavMesh: cannot initialise the Detour mesh");
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxNodes))) {
        Clear();
        Log::Error("NavMesh: cannot initialise the query");
        return false;
    }
    // Set last, so origin_ and data_ describe a mesh only when both it and its query are ready.
    origin_ = origin;
    data_ = built;
    return true;
}

// The extents are half sizes: 2 in y around a height of 5 searches from 3 to 7. Detour reports
// success with a zero reference when the box holds no polygon, hence the second test. The output
// is written only on success and may be null.
bool NavMesh::SamplePosition(Vec3 p, Vec3 extents, Vec3* out) const {
    if (!query_) return false;
    const dtQueryFilter& filter = DefaultFilter();
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &extents.x, &filter, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    if (out) *out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Moves straight towards the target and stops or slides at the mesh border; it does not look for a
// way round. If a step fails, the start point comes back unchanged.
Vec3 NavMesh::MoveAlongSurface(Vec3 from, Vec3 to) const {
    if (!query_) return from;
    const dtQueryFilter& filter = DefaultFilter();
    // The start may lie slightly off the mesh: up to 1 unit sideways and one agent height up or
    // down.
    const float extents[3] = {1.0f, settings_.agentHeight, 1.0f};
    dtPolyRef start = 0;
    float startPos[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, extents, &filter, &start, startPos)) ||
        start == 0) {
        return from;
    }
    constexpr int kMaxVisited = 32;
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    float result[3];
    if (dtStatusFailed(query_->moveAlongSurface(start, startPos, &to.x, &filter, result, visited,
                                                &nvisited, kMaxVisited)) ||
        nvisited == 0) {
        return from;
    }
    // moveAlongSurface keeps the start height: project onto the last polygon.
    float h = result[1];
    const dtPolyRef last = visited[nvisited - 1];
    // The height lookup can fail when the point falls just outside the polygon, as on a shared
    // edge. The closest point on that polygon then replaces the whole position, not only its
    // height.
    if (dtStatusSucceed(query_->getPolyHeight(last, result, &h))) {
        result[1] = h;
    } else {
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(last, result, closest, nullptr))) {
            std::memcpy(result, closest, sizeof(result));
        }
    }
    return Vec3(result[0], result[1], result[2]);
}

}  // namespace engine
