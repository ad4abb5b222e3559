// GPU copies of meshes and textures, made on first use and made again when the CPU
// object's `version` changes. Entries whose CPU object has been freed are dropped by
// Sweep(). Needs the GL context that was current when the cache was first used.
//
// Vertex layout of an uploaded mesh (attribute locations): 0 position, 1 normal,
// 2 uv, 3 colour, 4 smooth normal (normals averaged over vertices at the same position,
// so an outline hull pushed out along it has no cracks at hard edges). Missing normals
// read (0,1,0), missing uvs (0,0), missing colours white.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;  // uploaded: corners equal in every attribute are one vertex
    Bounds bounds;            // of the positions, in mesh space
    // Every triangle's three corners share one uv: a texture shows one texel per face.
    bool uvPerFace = false;
    std::uint64_t version = 0;
    // What was uploaded, kept for small meshes (at most GpuCache::kKeptVertices vertices) so
    // that the mesh pass can merge them on the CPU: kFloatsPerVertex floats a vertex in the
    // layout above, and the triangles drawn. Empty for larger meshes.
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
};

class GpuCache {
public:
    // First attribute location free for per-instance data.
    static constexpr GLuint kFirstInstanceAttribute = 5;
    static constexpr int kFloatsPerVertex = 15;
    static constexpr std::size_t kKeptVertices = 1024;
    // Points the vertex attributes 0-4 (position, normal, uv, colour, smooth normal) of the
    // bound vertex array at the bound vertex buffer, kFloatsPerVertex floats a vertex.
    static void BindVertexLayout();

    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The uploaded mesh, or nullptr when the mesh has no triangles.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // The texture object; the 1×1 white texture for null or empty textures.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint White();

    void Sweep();
    // Forgets every GL object without deleting it (their context is gone).
    void Abandon();
    int uploads() const { return uploads_; }  // mesh and texture uploads so far

private:
    template <class T, class G>
    struct Entry {
        std::weak_ptr<T> owner;
        G gpu;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void Upload(const Texture& texture, GpuTexture& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry<Mesh, GpuMesh>> meshes_;
    std::unordered_map<const Texture*, Entry<Texture, GpuTexture>> textures_;
    GLuint white_ = 0;
    int uploads_ = 0;
};

}  // namespace engine
