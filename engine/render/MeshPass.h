// The 3D part of a frame: every enabled mesh renderer, grouped by mesh and material look
// and drawn instanced (one draw call per group), then the soft blob shadows (one call),
// the outline hulls of outlined renderers (one call per mesh) and the transparent groups
// back to front. What lies wholly outside the camera's view is skipped (a blob shadow is
// tested on its own, so one whose caster is off screen still shows). Renderers whose materials
// differ only in colour, texture placement or emission colour share a group: those travel
// with the instance. Opaque groups of small meshes that share a look but not a mesh (the
// parts of the figures, their gear, the props) are merged on the CPU: their vertices are
// placed in the world and drawn in one call per look.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class MeshRenderer;

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool Init();
    void Abandon();

    // `outlineWidth` in world units.
    void Draw(const RenderFrame& frame, const std::vector<MeshRenderer*>& renderers,
              const Lighting& lighting, float outlineWidth);

private:
    // What may differ between the instances of one draw call: placement, colour, where on
    // its textures a material looks (offset and scale) and its emission colour.
    struct Instance {
        Mat4 model;
        Vec4 tint;
        Vec4 mainST{0.0f, 0.0f, 1.0f, 1.0f};
        Vec4 emissionST{0.0f, 0.0f, 1.0f, 1.0f};
        Vec4 emission{0.0f};
    };
    struct Key {
        const GpuMesh* mesh = nullptr;
        GLuint mainTexture = 0, emissionMap = 0;
        int emission = 0;  // the emission kind, which picks the program (see EmissionOf)
        int flags = 0;     // kUnlit | kTransparent | kMirrored | kOutline
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Group {
        Key key;
        std::vector<Instance> instances;
        float distance = 0.0f;  // from the camera, of the first instance (transparent order)
        float nearest = 0.0f;   // of the nearest instance (opaque order)
        int batch = -1;         // the merged call it is drawn in, if any
    };
    // Groups merged into one call: their vertices in the world, in batchVertices_, and their
    // triangles at [indexStart, indexStart + indexCount) of batchIndices_.
    struct Batch {
        Key look;                    // the key of its groups without mesh and mirroring
        std::size_t firstGroup = 0;  // the nearest of its groups: drawn in its place
        int groups = 0;
        int instances = 0;
        std::size_t indexStart = 0, indexCount = 0;
        std::size_t vertexCount = 0;
    };
    // Instances times vertices of a group at most for it to be merged: beyond that the
    // CPU's work costs more than the call it saves.
    static constexpr std::size_t kMergedVerticesPerGroup = 1536;
    // One program per surface kind, built when first drawn: the four emission kinds (see
    // shaders::kMeshFragment), the outline hull, then one for every kind of the meshes that
    // show one texel per face (GpuMesh::uvPerFace), which read their textures per vertex.
    static constexpr int kOutlineProgram = 4;
    static constexpr int kFaceTexelProgram = 5;
    static constexpr int kProgramCount = 6;
    struct Shadow {
        Vec4 centerRadius;
        float strength;
    };

    void Collect(const RenderFrame& frame, const std::vector<MeshRenderer*>& renderers,
                 float outlineWidth);
    void AddInstance(const Key& key, const Instance& instance, const RenderFrame& frame);
    static bool Mergeable(const Group& g);
    void Merge();
    void AppendMerged(const Group& g);
    void DrawBatch(const Batch& b);
    void DrawGroups(const RenderFrame& frame, const Lighting& lighting, float outlineWidth,
                    bool transparent);
    void DrawShadows(const RenderFrame& frame);
    // 0 no emission, 1 a constant colour, 2 from the main texture where it looks, 3 its own map.
    static int EmissionOf(const Key& key, const Instance& instance, GLuint white);
    static int ProgramFor(const Key& key);
    // The program of that kind with this frame's uniforms set, in use; null if it cannot
    // be built.
    GlProgram* UseProgram(int index, const RenderFrame& frame, const Lighting& lighting);

    std::array<GlProgram, kProgramCount> programs_;
    std::array<bool, kProgramCount> programFailed_{};
    std::array<long long, kProgramCount> programFrame_{};  // frame whose uniforms it holds
    long long frame_ = 0;
    GlProgram shadowProgram_;
    GLuint instanceBuffer_ = 0;
    GLuint shadowVao_ = 0, shadowCorners_ = 0, shadowBuffer_ = 0;
    GLuint batchVao_ = 0, batchVertexBuffer_ = 0, batchIndexBuffer_ = 0;
    std::vector<Group> groups_;
    std::unordered_map<Key, std::size_t, KeyHash> groupIndex_;
    std::vector<Instance> uploaded_;
    std::vector<std::size_t> groupOffset_;
    std::vector<Shadow> shadows_;
    std::vector<Batch> batches_;
    std::vector<float> batchVertices_;
    std::vector<std::uint32_t> batchIndices_;
};

}  // namespace engine
