/*
 * Turns a list of renderers into a small number of OpenGL ES draw calls, rebuilding its CPU lists
 * each frame. Draw runs Collect, which culls, groups and sorts instances, lets Merge bake small
 * groups into shared buffers and uploads the rest; DrawGroups and DrawShadows then only read those
 * lists. Groups are referred to by their index in groups_, so the sort has to come before Merge
 * and the offsets, and nothing may reorder them until the frame is drawn. Init must have succeeded
 * with a current context before the first Draw.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shaders.h"

namespace engine {
namespace {

// Bits of Key::flags, combined with |, so a new flag needs the next power of two.
constexpr int kUnlit = 1, kTransparent = 2, kMirrored = 4, kOutline = 8;
constexpr float kShadowStrength = 0.42f;

// One shader source serves the different kinds: the defines put in front select the variant. The
// #version line has to stay first, as GLSL ES accepts nothing before it.
bool BuildMeshProgram(GlProgram& program, int emission, bool outline, bool faceTexel) {
    const std::string defines = std::string("#version 300 es\n#define OUTLINE ") +
                                (outline ? "1" : "0") + "\n#define EMISSION " +
                                std::to_string(emission) + "\n#define FACE_TEXEL " +
                                (faceTexel ? "1" : "0") + "\n";
    const std::string vertex = defines + shaders::kMeshVertex;
    const std::string fragment = defines + shaders::kMeshFragment;
    const std::string name =
        outline ? "mesh outline"
                : "mesh emission " + std::to_string(emission) + (faceTexel ? " per face" : "");
    return program.Build(name.c_str(), vertex.c_str(), fragment.c_str());
}

// Called once per GL draw call. Vertices and triangles are totals over the call's instances, so
// the caller multiplies before passing them.
void Count(const RenderFrame& frame, int instances, long long vertices, long long triangles) {
    ++frame.stats->drawCalls;
    frame.stats->instances += instances;
    frame.stats->vertices += vertices;
    frame.stats->triangles += triangles;
}

}  // namespace

// Two instances may share a draw call only if these fields match, since they are fixed for a whole
// call. Merge also compares batch looks with this. A new field belongs here and, if it often
// differs, in KeyHash.
bool MeshPass::Key::operator==(const Key& o) const {
    return mesh == o.mesh && mainTexture == o.mainTexture && emissionMap == o.emissionMap &&
           emission == o.emission && flags == o.flags;
}

std::size_t MeshPass::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    // Folds each field into the running hash with shifts, so equal values in different fields do
    // not simply cancel out as they would with a plain xor.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(k.mainTexture);
    mix(k.emissionMap);
    mix(static_cast<std::size_t>(k.flags));
    mix(static_cast<std::size_t>(k.emission));
    return h;
}

// Deletes GL objects, so the context that made them must be current. Names still zero, because
// Init never got to them or Abandon cleared them, are skipped.
MeshPass::~MeshPass() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (shadowCorners_) glDeleteBuffers(1, &shadowCorners_);
    if (shadowBuffer_) glDeleteBuffers(1, &shadowBuffer_);
    if (shadowVao_) glDeleteVertexArrays(1, &shadowVao_);
    if (batchVertexBuffer_) glDeleteBuffers(1, &batchVertexBuffer_);
    if (batchIndexBuffer_) glDeleteBuffers(1, &batchIndexBuffer_);
    if (batchVao_) glDeleteVertexArrays(1, &batchVao_);
}

// Forgets the GL names without deleting them, for when their context is already gone; the
// destructor then has none of them left to delete. Init has to run again before drawing.
void MeshPass::Abandon() {
    instanceBuffer_ = shadowCorners_ = shadowBuffer_ = shadowVao_ = 0;
    batchVao_ = batchVertexBuffer_ = batchIndexBuffer_ = 0;
    for (GlProgram& p : programs_)
        p.Abandon();
    // Clearing these lets a kind that failed in the old context be tried again, and makes each
    // rebuilt program receive its uniforms, as frame_ is at least 1 while drawing.
    programFailed_.fill(false);
    programFrame_.fill(0);
    shadowProgram_.Abandon();
}

bool MeshPass::Init() {
    // The plain kind proves the context can run the mesh shaders; the others follow when
    // a surface first needs them, which keeps them off the first frame's path if unused.
    if (!BuildMeshProgram(programs_[0], 0, false, false)) return false;
    if (!shadowProgram_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment))
        return false;
    glGenBuffers(1, &instanceBuffer_);

    // Two triangles that cover the square from -1 to 1, six corners of x and y. DrawShadows
    // repeats them once per shadow.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glGenBuffers(1, &shadowCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at that moment, so the
    // corners must be described before shadowBuffer_ is bound for attributes 5 and 6.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &shadowBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Shadow), nullptr);
    // A divisor of 1 advances the attribute once per instance, not per corner, so all six corners
    // of a quad read the same Shadow.
    glVertexAttribDivisor(5, 1);
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, sizeof(Shadow),
                          reinterpret_cast<const void*>(offsetof(Shadow, strength)));
    glVertexAttribDivisor(6, 1);

    // Merged vertices have the layout of an uploaded mesh; the instance attributes stay
    // off and read the constant values DrawBatch sets.
    glGenVertexArrays(1, &batchVao_);
    glBindVertexArray(batchVao_);
    glGenBuffers(1, &batchVertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertexBuffer_);
    glGenBuffers(1, &batchIndexBuffer_);
    // The element buffer binding is stored in the bound vertex array, so binding batchVao_ later
    // brings batchIndexBuffer_ back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIndexBuffer_);
    GpuCache::BindVertexLayout();
    glBindVertexArray(0);
    return true;
}

// Puts an instance into the group of its key, opening one if needed. With instances arriving at
// distances 9, 4 and 6, the group ends with distance 9, from the first, and nearest 4. Distance is
// measured to the model's origin, not to its box.
void MeshPass::AddInstance(const Key& key, const Instance& instance, const RenderFrame& frame) {
    const float distance = Distance(Vec3(instance.model[3]), frame.cameraPosition);
    // groups_.size() is the index the new group is about to get; if the key exists, try_emplace
    // leaves its stored index alone.
    auto [it, added] = groupIndex_.try_emplace(key, groups_.size());
    if (added) {
        Group g;
        g.key = key;
        g.distance = g.nearest = distance;
        groups_.push_back(std::move(g));
    } else {
        Group& g = groups_[it->second];
        g.nearest = std::min(g.nearest, distance);
    }
    groups_[it->second].instances.push_back(instance);
}

// Rebuilds the frame's groups, shadows and instance buffer. Renderers that are inactive, lack a
// filter or have no GPU mesh are passed over without being counted as culled.
void MeshPass::Collect(const RenderFrame& frame, const std::vector<MeshRenderer*>& renderers,
                       float outlineWidth) {
    const Frustum frustum(frame.viewProjection);
    groups_.clear();
    groupIndex_.clear();
    shadows_.clear();
    GpuCache& cache = *frame.cache;
    for (MeshRenderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (!filter) continue;
        const GpuMesh* gpu = cache.Get(filter->sharedMesh);
        if (!gpu) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        const Bounds& b = gpu->bounds;
        Vec3 center, half;
        Frustum::Transform(model, b.center, b.size * 0.5f, center, half);
        // The hull reaches out by the outline width; a shadow lies on the ground under the
        // box and is tested on its own.
        const bool seen =
            frustum.Intersects(center, half + Vec3(r->outlined ? outlineWidth : 0.0f));
        if (r->castsBlobShadow) {
            // A box with half size (0.5, 1, 0.4) centred at height 1 gets radius 0.6 and a shadow
            // at height 0.02. The lift keeps the quad just above the underside of the box.
            const float radius = std::max(half.x, half.z) * 1.2f;
            const Vec3 c(center.x, center.y - half.y + 0.02f, center.z);
            if (radius > 0.0f && frustum.Intersects(c, Vec3(radius, 0.0f, radius)))
                shadows_.push_back({Vec4(c, radius), kShadowStrength});
        }
        // The shadow was already queued above, so this skips only the surface and its hull. The
        // renderer counts as culled even if its shadow is drawn.
        if (!seen) {
            ++frame.stats->culled;
            continue;
        }
        // A negative determinant means the model flips handedness, as a scale of (-1, 1, 1) does.
        // Its triangles then wind the other way, which needs a front-face setting of its own and
        // so a separate group.
        const bool mirrored = glm::determinant(Mat4(model)) < 0.0f;

        // A renderer without a material is drawn with the defaults of Material: white, lit and
        // opaque.
        static const Material kDefault;
        const Material& m = r->sharedMaterial ? *r->sharedMaterial : kDefault;
        Instance instance;
        instance.model = model;
        instance.tint = m.color;
        instance.mainST = Vec4(m.mainTextureOffset, m.mainTextureScale);
        instance.emissionST = Vec4(m.emissionOffset, m.emissionScale);
        instance.emission = Vec4(Vec3(m.emissionColor), 0.0f);
        Key key;
        key.mesh = gpu;
        key.mainTexture = cache.Get(m.mainTexture);
        key.emissionMap = cache.Get(m.emissionMap);
        key.flags = (m.unlit ? kUnlit : 0) | (m.transparent ? kTransparent : 0) |
                    (mirrored ? kMirrored : 0);
        // Must come after both textures are in the key, because EmissionOf compares them. The kind
        // is part of the key, so glowing and non-glowing instances of one mesh fall into different
        // groups.
        key.emission = EmissionOf(key, instance, cache.White());
        AddInstance(key, instance, frame);

        if (r->outlined) {
            // The hull never carries kTransparent, so it is drawn in the opaque pass even when its
            // renderer's own surface is transparent.
            Key hull;
            hull.mesh = gpu;
            hull.mainTexture = hull.emissionMap = cache.White();
            hull.flags = kOutline | (mirrored ? kMirrored : 0);
            Instance outline;
            outline.model = model;
            outline.tint = r->outlineColor;
            AddInstance(hull, outline, frame);
        }
    }
    // Opaque first, hulls after them, both near to far so that the depth test spares the
    // pixels they hide; transparent ones last and far to near.
    const Vec3 eye = frame.cameraPosition;
    // Sorts instances inside each opaque or hull group. Squared distances give the same order as
    // distances and spare the square root.
    for (Group& g : groups_) {
        if (g.key.flags & kTransparent || g.instances.size() < 2) continue;
        std::sort(g.instances.begin(), g.instances.end(),
                  [eye](const Instance& a, const Instance& b) {
                      const Vec3 da = Vec3(a.model[3]) - eye, db = Vec3(b.model[3]) - eye;
                      return glm::dot(da, da) < glm::dot(db, db);
                  });
    }
    // From here on groupIndex_ holds outdated positions, so AddInstance must not be called again
    // before the next Collect. The stable sort keeps groups at equal distance in arrival order.
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        const int ra = a.key.flags & kTransparent ? 2 : (a.key.flags & kOutline ? 1 : 0);
        const int rb = b.key.flags & kTransparent ? 2 : (b.key.flags & kOutline ? 1 : 0);
        if (ra != rb) return ra < rb;
        if (ra == 2) return a.distance > b.distance;
        return a.nearest < b.nearest;
    });
    Merge();
    uploaded_.clear();
    groupOffset_.clear();
    for (const Group& g : groups_) {
        // Every group gets an entry, merged or not, so that groupOffset_ can be indexed like
        // groups_. Groups of 3, 5 (merged) and 2 instances get offsets 0, 3 and 3.
        groupOffset_.push_back(uploaded_.size());
        if (g.batch < 0) uploaded_.insert(uploaded_.end(), g.instances.begin(), g.instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(Instance)),
                 uploaded_.data(), GL_STREAM_DRAW);
}

// Accepts groups drawn by the plain or the outline program whose baked size stays within the
// limit. A mesh of 24 vertices passes with 64 instances (1536) and is refused with 65 (1560).
bool MeshPass::Mergeable(const Group& g) {
    const int program = ProgramFor(g.key);
    if (g.key.flags & kTransparent || (program != 0 && program != kOutlineProgram)) return false;
    const std::size_t vertices = g.key.mesh->vertices.size() / GpuCache::kFloatsPerVertex;
    return vertices > 0 && g.instances.size() * vertices <= kMergedVerticesPerGroup;
}

// Works in three steps: assign each mergeable group to the batch of its look, release groups that
// found no partner, then bake what remains. It relies on groups_ being sorted, since the first
// group met gives the batch its place in the drawing order.
void MeshPass::Merge() {
    batches_.clear();
    batchVertices_.clear();
    batchIndices_.clear();
    for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
        Group& g = groups_[gi];
        g.batch = -1;
        if (!Mergeable(g)) continue;
        // Neither program reads the emission map; mirroring is undone in the merged winding.
        Key look = g.key;
        look.mesh = nullptr;
        look.emissionMap = 0;
        look.flags &= ~kMirrored;
        std::size_t b = 0;
        while (b < batches_.size() && !(batches_[b].look == look))
            ++b;
        if (b == batches_.size()) {
            Batch batch;
            batch.look = look;
            batch.firstGroup = gi;
            batches_.push_back(batch);
        }
        ++batches_[b].groups;
        g.batch = static_cast<int>(b);
    }
    // A look with one group left keeps its instanced call.
    for (Group& g : groups_) {
        // The abandoned batch stays in batches_, because erasing it would shift the indices other
        // groups hold.
        if (g.batch >= 0 && batches_[static_cast<std::size_t>(g.batch)].groups < 2) g.batch = -1;
    }
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        Batch& batch = batches_[b];
        if (batch.groups < 2) continue;
        // Baking one batch at a time keeps its triangles contiguous in batchIndices_, so a single
        // start and count describe them. No group before firstGroup can belong to it.
        batch.indexStart = batchIndices_.size();
        const std::size_t vertexStart = batchVertices_.size();
        for (std::size_t gi = batch.firstGroup; gi < groups_.size(); ++gi) {
            if (groups_[gi].batch != static_cast<int>(b)) continue;
            AppendMerged(groups_[gi]);
            batch.instances += static_cast<int>(groups_[gi].instances.size());
        }
        batch.indexCount = batchIndices_.size() - batch.indexStart;
        batch.vertexCount = (batchVertices_.size() - vertexStart) / GpuCache::kFloatsPerVertex;
    }
    if (batchIndices_.empty()) return;
    // Bound before the index upload so that GL_ELEMENT_ARRAY_BUFFER means batchIndexBuffer_ and
    // not the index buffer of some other vertex array.
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices_.size() * sizeof(float)),
                 batchVertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batchIndices_.size() * sizeof(std::uint32_t)),
                 batchIndices_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

// Does for each instance what the vertex shader does with an instance's attributes: places
// the mesh in the world, tints its colours and places its texture. A mirrored instance's
// triangles are wound back, so the merged call draws with the plain winding. A change to
// what shaders::kMeshVertex does with the instance attributes belongs here too.
void MeshPass::AppendMerged(const Group& g) {
    // Fifteen floats in the order of an uploaded vertex, copied whole with memcpy. The assertion
    // checks only the size, so a change in field order must be matched by hand.
    struct MergedVertex {
        Vec3 position, normal;
        Vec2 uv;
        Vec4 color;
        Vec3 smooth;
    };
    static_assert(sizeof(MergedVertex) == GpuCache::kFloatsPerVertex * sizeof(float));
    constexpr std::size_t kFloats = GpuCache::kFloatsPerVertex;
    const std::vector<float>& source = g.key.mesh->vertices;
    const std::vector<std::uint32_t>& triangles = g.key.mesh->indices;
    const std::size_t count = source.size() / kFloats;
    const bool mirrored = g.key.flags & kMirrored;
    for (const Instance& instance : g.instances) {
        const Mat4& model = instance.model;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the model matrix itself would tilt them.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Vec4 st = instance.mainST;
        const Vec4 tint = instance.tint;
        // Vertices baked so far, added to each index because the batch shares one vertex buffer.
        // With base 48, triangle 0, 1, 2 becomes 48, 49, 50, or 48, 50, 49 if mirrored.
        const auto base = static_cast<std::uint32_t>(batchVertices_.size() / kFloats);
        batchVertices_.resize(batchVertices_.size() + source.size());
        // Taken only after the resize, which may move the storage.
        float* out = batchVertices_.data() + static_cast<std::size_t>(base) * kFloats;
        for (std::size_t i = 0; i < count; ++i, out += kFloats) {
            const float* v = source.data() + i * kFloats;
            const Vec4 p = model * Vec4(v[0], v[1], v[2], 1.0f);
            const Vec3 n = normalMatrix * Vec3(v[3], v[4], v[5]);
            const Vec4 c(v[8], v[9], v[10], v[11]);
            // A fixed colour such as (1, 0, 0, -0.5) becomes (1, 0, 0, 0.5) and ignores the tint.
            // Negating here also means the shader no longer sees it as fixed, which the white tint
            // in DrawBatch makes harmless.
            const Vec4 color = c.a < 0.0f ? Vec4(c.r, c.g, c.b, -c.a) : c * tint;
            const Vec3 smooth = normalMatrix * Vec3(v[12], v[13], v[14]);
            // Scale first, then offset: u = 0.5 with scale 2 and offset 0.25 gives 1.25.
            const MergedVertex merged{Vec3(p), n, Vec2(v[6] * st.z + st.x, v[7] * st.w + st.y),
                                      color, smooth};
            std::memcpy(out, &merged, sizeof(merged));
        }
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            batchIndices_.push_back(base + a);
            batchIndices_.push_back(base + (mirrored ? c : b));
            batchIndices_.push_back(base + (mirrored ? b : c));
        }
    }
}

void MeshPass::DrawBatch(const Batch& b) {
    // The instance of the vertex shader that leaves merged vertices where they are.
    const GLuint first = GpuCache::kFirstInstanceAttribute;
    // In the order of Instance: four identity columns, white tint, two texture placements with
    // offset 0 and scale 1, and no emission. Tint and placement are already baked in, so other
    // values would apply them twice. These constants belong to the context, not to the vertex
    // array.
    glVertexAttrib4f(first + 0, 1, 0, 0, 0);
    glVertexAttrib4f(first + 1, 0, 1, 0, 0);
    glVertexAttrib4f(first + 2, 0, 0, 1, 0);
    glVertexAttrib4f(first + 3, 0, 0, 0, 1);
    glVertexAttrib4f(first + 4, 1, 1, 1, 1);
    glVertexAttrib4f(first + 5, 0, 0, 1, 1);
    glVertexAttrib4f(first + 6, 0, 0, 1, 1);
    glVertexAttrib4f(first + 7, 0, 0, 0, 0);
    glBindVertexArray(batchVao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.indexStart * sizeof(std::uint32_t)));
}

// Picks the cheapest kind that fits. A black emission colour gives 0 whatever the map is, and kind
// 2 needs the same texture and the same placement, so that one lookup can serve both.
int MeshPass::EmissionOf(const Key& key, const Instance& instance, GLuint white) {
    if (Vec3(instance.emission) == Vec3(0.0f)) return 0;
    if (key.emissionMap == white) return 1;
    if (key.emissionMap == key.mainTexture && instance.emissionST == instance.mainST) return 2;
    return 3;
}

// The outline test comes first, so a hull uses the outline program even for a mesh with uvPerFace.
// Reads key.mesh, so it cannot be given a batch's look, whose mesh is null.
int MeshPass::ProgramFor(const Key& key) {
    if (key.flags & kOutline) return kOutlineProgram;
    return key.mesh->uvPerFace ? kFaceTexelProgram : key.emission;
}

GlProgram* MeshPass::UseProgram(int index, const RenderFrame& frame, const Lighting& lighting) {
    const auto i = static_cast<std::size_t>(index);
    GlProgram& p = programs_[i];
    if (!p.id()) {
        // A failed build is remembered, so it is not repeated every frame.
        if (programFailed_[i]) return nullptr;
        const bool outline = index == kOutlineProgram, faceTexel = index == kFaceTexelProgram;
        const int emission = outline || faceTexel ? 0 : index;
        if (!BuildMeshProgram(p, emission, outline, faceTexel)) {
            programFailed_[i] = true;
            return nullptr;
        }
    }
    p.Use();
    // Uniform values stay with their program, so one upload per frame is enough however often
    // DrawGroups switches back to it.
    if (programFrame_[i] != frame_) {
        programFrame_[i] = frame_;
        glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, &frame.viewProjection[0][0]);
        glUniform3fv(p.Uniform("uLightDirection"), 1, &lighting.direction[0]);
        glUniform3fv(p.Uniform("uLightColor"), 1, &lighting.color[0]);
        glUniform3fv(p.Uniform("uAmbient"), 1, &lighting.ambient[0]);
        glUniform3fv(p.Uniform("uCameraPosition"), 1, &frame.cameraPosition[0]);
        glUniform1i(p.Uniform("uMainTex"), 0);
        glUniform1i(p.Uniform("uEmissionMap"), 1);
    }
    return &p;
}

// Draws either the opaque groups and hulls or the transparent groups, in the order Collect left
// them. Blending is the caller's concern; depth writes are off for transparent groups so that they
// do not hide one another.
void MeshPass::DrawGroups(const RenderFrame& frame, const Lighting& lighting, float outlineWidth,
                          bool transparent) {
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    // No kind is -1, so the first group always selects a program. If that gives null, following
    // groups of the same kind are skipped without asking again.
    int current = -1;
    GlProgram* program = nullptr;
    for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
        const Group& g = groups_[gi];
        if (((g.key.flags & kTransparent) != 0) != transparent) continue;
        const Batch* batch = g.batch >= 0 ? &batches_[static_cast<std::size_t>(g.batch)] : nullptr;
        // A batch is drawn once, at its nearest group; its other groups are already part of that
        // call.
        if (batch && batch->firstGroup != gi) continue;
        const bool outline = g.key.flags & kOutline;
        const int wanted = ProgramFor(g.key);
        if (wanted != current) {
            current = wanted;
            program = UseProgram(wanted, frame, lighting);
        }
        if (!program) continue;
        // Set for every draw because lit and unlit groups share programs, and a uniform keeps the
        // value of the previous draw.
        glUniform1f(program->Uniform("uUnlit"), g.key.flags & kUnlit ? 1.0f : 0.0f);
        glUniform1f(program->Uniform("uOutline"), outline ? outlineWidth : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.key.mainTexture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.key.emissionMap);
        // The camera's view mirrors z, so outward faces wind clockwise on screen; a
        // mirrored model flips that again.
        glFrontFace(!batch && g.key.flags & kMirrored ? GL_CCW : GL_CW);
        // Hulls show only their far inner faces, so the object covers the middle and a rim remains
        // visible around it.
        glCullFace(outline ? GL_FRONT : GL_BACK);
        if (batch) {
            DrawBatch(*batch);
            Count(frame, batch->instances, static_cast<long long>(batch->vertexCount),
                  static_cast<long long>(batch->indexCount / 3));
            continue;
        }

        glBindVertexArray(g.key.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // OpenGL ES 3.0 has no base instance for a draw, so the group's start goes into the
        // attribute pointers, set anew for each group. An Instance is eight Vec4s, 128 bytes:
        // offset 3 starts at byte 384.
        const std::size_t base = groupOffset_[gi] * sizeof(Instance);
        for (GLuint c = 0; c < sizeof(Instance) / sizeof(Vec4); ++c) {
            const GLuint loc = GpuCache::kFirstInstanceAttribute + c;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + c * sizeof(Vec4)));
            glVertexAttribDivisor(loc, 1);
        }
        const auto n = static_cast<GLsizei>(g.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, g.key.mesh->indexCount, GL_UNSIGNED_INT, nullptr, n);
        Count(frame, n, static_cast<long long>(n) * g.key.mesh->vertexCount,
              static_cast<long long>(n) * (g.key.mesh->indexCount / 3));
    }
    // Puts back the state the next pass expects, and unbinds the mesh's vertex array so that later
    // buffer bindings cannot alter it.
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
}

// Draws all queued shadows in one instanced call. Expects blending to be on already, and restores
// the depth, culling and offset state it changes.
void MeshPass::DrawShadows(const RenderFrame& frame) {
    if (shadows_.empty()) return;
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                       &frame.viewProjection[0][0]);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(Shadow)),
                 shadows_.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    // Shadows are tested against depth but do not write it, so overlapping ones blend together.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the quads towards the camera in depth, which keeps them from flickering
    // against ground at nearly the same height.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(shadowVao_);
    const auto n = static_cast<GLsizei>(shadows_.size());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, n);
    Count(frame, n, 6LL * n, 2LL * n);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void MeshPass::Draw(const RenderFrame& frame, const std::vector<MeshRenderer*>& renderers,
                    const Lighting& lighting, float outlineWidth) {
    if (!programs_[0].id()) return;
    // Must advance before any UseProgram call, or programs would keep last frame's camera and
    // light.
    ++frame_;
    Collect(frame, renderers, outlineWidth);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawGroups(frame, lighting, outlineWidth, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows need the opaque depth to be complete, and come before the transparent groups so that
    // those blend over them.
    DrawShadows(frame);
    DrawGroups(frame, lighting, outlineWidth, true);
}

}  // namespace engine
