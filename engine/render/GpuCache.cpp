/*
 * Mirrors CPU meshes and textures in GL objects. Both Get overloads look up an entry by the
 * object's address and call Upload when the entry is new, its owner differs or the version has
 * changed; otherwise they return what is already there. Mesh uploads weld equal corners, add
 * smooth normals and drop triangles with bad indices. Entries hold only weak references, so Sweep
 * has to run to release the GL objects of freed owners. Abandon must come before destruction when
 * the context is already lost, as the destructor makes GL calls.
 */
#include "engine/render/GpuCache.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Mipmaps.h"

namespace engine {
namespace {
// One vertex in the uploaded layout, compared bit for bit: only corners that would give
// the vertex shader exactly the same input are welded.
using VertexKey = std::array<float, GpuCache::kFloatsPerVertex>;
// Hashes the bit patterns, in step with VertexKeyEqual: keys that compare equal must hash equal.
struct VertexKeyHash {
    std::size_t operator()(const VertexKey& k) const {
        std::uint64_t h = 1469598103934665603ull;
        for (float f : k) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof(bits));
            h = (h ^ bits) * 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};
struct VertexKeyEqual {
    bool operator()(const VertexKey& a, const VertexKey& b) const {
        // Bit for bit: -0 and 0 stay apart, as they may shade apart.
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::uint32_t x = 0, y = 0;
            std::memcpy(&x, &a[i], sizeof(x));
            std::memcpy(&y, &b[i], sizeof(y));
            if (x != y) return false;
        }
        return true;
    }
};
// Orders positions by x, then y, then z. Here -0 and 0 are the same position, unlike in the
// welding key, so such corners still share a smooth normal.
struct PositionLess {
    bool operator()(const Vec3& a, const Vec3& b) const {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};
}  // namespace

GpuCache::~GpuCache() {
    for (auto& [key, e] : meshes_)
        Free(e.gpu);
    for (auto& [key, e] : textures_) {
        if (e.gpu.id) glDeleteTextures(1, &e.gpu.id);
    }
    if (white_) glDeleteTextures(1, &white_);
}

// Zeroes the handles afterwards, so a second call deletes nothing.
void GpuCache::Free(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = {};
}

void GpuCache::Abandon() {
    meshes_.clear();
    textures_.clear();
    white_ = 0;
}

// The result points into the map and stays valid until Sweep or Abandon removes the entry; a later
// upload changes it in place.
const GpuMesh* GpuCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
    auto& e = meshes_[mesh.get()];
    // The address alone is not enough: a new mesh may be allocated where a freed one was. The weak
    // owner tells them apart even when their versions agree.
    if (e.owner.lock() != mesh || e.gpu.version != mesh->version || !e.gpu.vao) {
        e.owner = mesh;
        Upload(*mesh, e.gpu);
    }
    // Null also when every triangle was dropped for bad indices.
    return e.gpu.indexCount > 0 ? &e.gpu : nullptr;
}

void GpuCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    ++uploads_;
    const std::size_t n = mesh.positions.size();
    // Sums the normals at each position, normalised below. Three cube faces meeting at a corner
    // add up to (1,1,1), so all three corners get about (0.58, 0.58, 0.58).
    std::map<Vec3, Vec3, PositionLess> smooth;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        smooth[mesh.positions[i]] += normal;
    }
    // Corners that several triangles list apart but that carry the same data in every
    // attribute become one vertex: the vertex shader runs once for it, not once a listing.
    std::vector<float> v;
    v.reserve(n * kFloatsPerVertex);
    std::vector<std::uint32_t> remap(n);
    std::unordered_map<VertexKey, std::uint32_t, VertexKeyHash, VertexKeyEqual> welded;
    welded.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
        const Vec3 s = Normalized(smooth[p]);
        // The order must match the sizes in BindVertexLayout: 3 + 3 + 2 + 4 + 3 = 15 floats.
        const VertexKey key{p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y,
                            c.r, c.g, c.b, c.a,  s.x,  s.y,  s.z};
        const auto next = static_cast<std::uint32_t>(welded.size());
        // An equal key keeps its first number, and only new keys append floats, so numbers and
        // positions in `v` agree. If the third of four corners equals the first, remap is 0, 1, 0,
        // 2.
        const auto [it, added] = welded.try_emplace(key, next);
        remap[i] = it->second;
        if (added) v.insert(v.end(), key.begin(), key.end());
    }
    // Indices that point past the vertices would read outside the buffer: drop those
    // triangles rather than hand them to the driver.
    std::vector<std::uint32_t> idx;
    idx.reserve(mesh.indices.size());
    gpu.uvPerFace = true;
    auto uvOf = [&mesh](std::uint32_t i) { return i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f); };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        idx.insert(idx.end(), {remap[a], remap[b], remap[c]});
        // Compared through the mesh's own indices. A mesh without uvs stays true, as all its
        // corners read (0,0).
        if (uvOf(a) != uvOf(b) || uvOf(a) != uvOf(c)) gpu.uvPerFace = false;
    }

    // A repeated upload keeps the GL names and replaces only the contents.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound while the array is, and the array
    // unbound before other index buffers are.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    BindVertexLayout();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(idx.size());
    gpu.vertexCount = static_cast<GLsizei>(welded.size());
    gpu.bounds = mesh.bounds();
    gpu.version = mesh.version;
    gpu.vertices.clear();
    gpu.indices.clear();
    // The vectors can be moved out now: glBufferData has copied them and indexCount is already
    // taken.
    if (welded.size() <= kKeptVertices) {
        gpu.vertices = std::move(v);
        gpu.indices = std::move(idx);
    }
}

GLuint GpuCache::Get(const std::shared_ptr<Texture>& texture) {
    // Painted before the checks below, so a size or version it changes counts in this same call.
    if (texture) texture->Paint();
    // Four bytes a texel are needed; a shorter buffer would make glTexImage2D read past its end.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<std::size_t>(texture->width) *
                                   static_cast<std::size_t>(texture->height) * 4) {
        return White();
    }
    auto& e = textures_[texture.get()];
    if (e.owner.lock() != texture || e.gpu.version != texture->version || !e.gpu.id) {
        e.owner = texture;
        Upload(*texture, e.gpu);
    }
    return e.gpu.id;
}

void GpuCache::Upload(const Texture& t, GpuTexture& gpu) {
    ++uploads_;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.rgba.data());
    const GLint filter = t.smooth ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Only smooth textures get the smaller levels made below. A mipmap filter on a texture with
    // level 0 alone would leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.smooth) {
        std::vector<std::uint8_t> level, next;
        const std::uint8_t* src = t.rgba.data();
        int w = t.width, h = t.height;
        // GL needs the chain down to 1×1, so it runs until both sides are 1.
        for (GLint i = 1; w > 1 || h > 1; ++i) {
            int nw = 0, nh = 0;
            HalveRgba(src, w, h, next, nw, nh);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         next.data());
            // The swap keeps the source of the next halving apart from the buffer it writes.
            level.swap(next);
            src = level.data();
            w = nw;
            h = nh;
        }
    }
    gpu.version = t.version;
}

GLuint GpuCache::White() {
    if (!white_) {
        const std::uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// Takes each next iterator from erase, as the erased one is no longer valid.
void GpuCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.gpu.id) glDeleteTextures(1, &it->second.gpu.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// The offsets come out as 0, 3, 6, 8 and 12 floats, with a stride of 60 bytes.
void GpuCache::BindVertexLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[] = {3, 3, 2, 4, 3};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
}

}  // namespace engine
