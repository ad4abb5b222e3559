#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shaders.h"

namespace engine {
namespace {

constexpr int kUnlit = 1, kTransparent = 2, kMirrored = 4, kOutline = 8;
constexpr float kShadowStrength = 0.42f;

void Count(const RenderFrame& frame, int instances) {
    ++frame.stats->drawCalls;
    frame.stats->instances += instances;
}

}  // namespace

bool MeshPass::Key::operator==(const Key& o) const {
    return mesh == o.mesh && mainTexture == o.mainTexture && emissionMap == o.emissionMap &&
           flags == o.flags;
}

std::size_t MeshPass::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(k.mainTexture);
    mix(k.emissionMap);
    mix(static_cast<std::size_t>(k.flags));
    return h;
}

MeshPass::~MeshPass() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (shadowCorners_) glDeleteBuffers(1, &shadowCorners_);
    if (shadowBuffer_) glDeleteBuffers(1, &shadowBuffer_);
    if (shadowVao_) glDeleteVertexArrays(1, &shadowVao_);
}

void MeshPass::Abandon() {
    instanceBuffer_ = shadowCorners_ = shadowBuffer_ = shadowVao_ = 0;
    program_.Abandon();
    shadowProgram_.Abandon();
}

bool MeshPass::Init() {
    if (!program_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment)) return false;
    if (!shadowProgram_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment))
        return false;
    glGenBuffers(1, &instanceBuffer_);

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glGenBuffers(1, &shadowCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &shadowBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Shadow), nullptr);
    glVertexAttribDivisor(5, 1);
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, sizeof(Shadow),
                          reinterpret_cast<const void*>(offsetof(Shadow, strength)));
    glVertexAttribDivisor(6, 1);
    glBindVertexArray(0);
    return true;
}

void MeshPass::AddInstance(const Key& key, const Instance& instance, const RenderFrame& frame) {
    auto [it, added] = groupIndex_.try_emplace(key, groups_.size());
    if (added) {
        Group g;
        g.key = key;
        g.distance = Distance(Vec3(instance.model[3]), frame.cameraPosition);
        groups_.push_back(std::move(g));
    }
    groups_[it->second].instances.push_back(instance);
}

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
            const float radius = std::max(half.x, half.z) * 1.2f;
            const Vec3 c(center.x, center.y - half.y + 0.02f, center.z);
            if (radius > 0.0f && frustum.Intersects(c, Vec3(radius, 0.0f, radius)))
                shadows_.push_back({Vec4(c, radius), kShadowStrength});
        }
        if (!seen) {
            ++frame.stats->culled;
            continue;
        }
        const bool mirrored = glm::determinant(Mat4(model)) < 0.0f;

        static const Material kDefault;
        const Material& m = r->sharedMaterial ? *r->sharedMaterial : kDefault;
        Key key;
        key.mesh = gpu;
        key.mainTexture = cache.Get(m.mainTexture);
        key.emissionMap = cache.Get(m.emissionMap);
        key.flags = (m.unlit ? kUnlit : 0) | (m.transparent ? kTransparent : 0) |
                    (mirrored ? kMirrored : 0);
        Instance instance;
        instance.model = model;
        instance.tint = m.color;
        instance.mainST = Vec4(m.mainTextureOffset, m.mainTextureScale);
        instance.emissionST = Vec4(m.emissionOffset, m.emissionScale);
        instance.emission = Vec4(Vec3(m.emissionColor), 0.0f);
        AddInstance(key, instance, frame);

        if (r->outlined) {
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
    // Opaque first, hulls after them, transparent ones last and far to near.
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        const int ra = a.key.flags & kTransparent ? 2 : (a.key.flags & kOutline ? 1 : 0);
        const int rb = b.key.flags & kTransparent ? 2 : (b.key.flags & kOutline ? 1 : 0);
        if (ra != rb) return ra < rb;
        return ra == 2 && a.distance > b.distance;
    });
    uploaded_.clear();
    groupOffset_.clear();
    for (const Group& g : groups_) {
        groupOffset_.push_back(uploaded_.size());
        uploaded_.insert(uploaded_.end(), g.instances.begin(), g.instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(Instance)),
                 uploaded_.data(), GL_STREAM_DRAW);
}

void MeshPass::DrawGroups(const RenderFrame& frame, const Lighting& lighting, float outlineWidth,
                          bool transparent) {
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                       &frame.viewProjection[0][0]);
    glUniform3fv(program_.Uniform("uLightDirection"), 1, &lighting.direction[0]);
    glUniform3fv(program_.Uniform("uLightColor"), 1, &lighting.color[0]);
    glUniform3fv(program_.Uniform("uAmbient"), 1, &lighting.ambient[0]);
    glUniform3fv(program_.Uniform("uCameraPosition"), 1, &frame.cameraPosition[0]);
    glUniform1i(program_.Uniform("uMainTex"), 0);
    glUniform1i(program_.Uniform("uEmissionMap"), 1);
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
        const Group& g = groups_[gi];
        if (((g.key.flags & kTransparent) != 0) != transparent) continue;
        const bool outline = g.key.flags & kOutline;
        glUniform1f(program_.Uniform("uUnlit"), g.key.flags & kUnlit ? 1.0f : 0.0f);
        glUniform1f(program_.Uniform("uOutline"), outline ? outlineWidth : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.key.mainTexture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.key.emissionMap);
        // The camera's view mirrors z, so outward faces wind clockwise on screen; a
        // mirrored model flips that again.
        glFrontFace(g.key.flags & kMirrored ? GL_CCW : GL_CW);
        glCullFace(outline ? GL_FRONT : GL_BACK);

        glBindVertexArray(g.key.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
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
        Count(frame, n);
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
}

void MeshPass::DrawShadows(const RenderFrame& frame) {
    if (shadows_.empty()) return;
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                       &frame.viewProjection[0][0]);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(Shadow)),
                 shadows_.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(shadowVao_);
    const auto n = static_cast<GLsizei>(shadows_.size());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, n);
    Count(frame, n);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void MeshPass::Draw(const RenderFrame& frame, const std::vector<MeshRenderer*>& renderers,
                    const Lighting& lighting, float outlineWidth) {
    if (!program_.id()) return;
    Collect(frame, renderers, outlineWidth);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawGroups(frame, lighting, outlineWidth, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawShadows(frame);
    DrawGroups(frame, lighting, outlineWidth, true);
}

}  // namespace engine
