/*
 * Gathers quads as triangles on the CPU and draws each run that shares a texture with one call.
 * Init must succeed first; a pass then goes Begin, Quad calls, End. Quad flushes when the texture
 * changes and End flushes the rest. Begin empties the gathered vertices without drawing them, so
 * End has to come before the next Begin.
 */
#include "engine/render/SpriteBatch.h"

#include <cstddef>

#include "engine/render/Shaders.h"

namespace engine {

SpriteBatch::~SpriteBatch() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Forgets the GL names without deleting them, so the destructor has nothing left to delete here.
void SpriteBatch::Abandon() {
    buffer_ = vao_ = 0;
    program_.Abandon();
}

bool SpriteBatch::Init() {
    if (!program_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    // Bound before the attribute calls, since each glVertexAttribPointer records the current array
    // buffer in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);
    return true;
}

void SpriteBatch::Begin(const Mat4& matrix, RenderStats* stats) {
    stats_ = stats;
    vertices_.clear();
    quads_ = 0;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uMatrix"), 1, GL_FALSE, &matrix[0][0]);
    glUniform1i(program_.Uniform("uTexture"), 0);
}

void SpriteBatch::Quad(const std::array<Vec3, 4>& c, const std::array<Vec2, 4>& uv, Vec4 color,
                       SpriteShape shape, GLuint texture) {
    // Comes before texture_ changes, because Flush draws the gathered vertices with texture_.
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
    const float s = static_cast<float>(shape);
    // Two triangles sharing the diagonal 0–2, so a quad adds six vertices.
    const int order[] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        vertices_.push_back({c[i], uv[i], color, s});
    ++quads_;
}

void SpriteBatch::Flush() {
    if (vertices_.empty() || !program_.id()) return;
    // Runs before the binds below, so a texture bound by the callback cannot replace the one
    // drawn.
    if (beforeDraw) beforeDraw(texture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    if (stats_) {
        ++stats_->drawCalls;
        stats_->instances += quads_;
    }
    vertices_.clear();
    quads_ = 0;
}

void SpriteBatch::End() {
    Flush();
}

}  // namespace engine
