// Quads from one vertex stream with one program: particles, text glyphs and canvas images.
// Consecutive quads with the same texture go out in one draw call; a change of texture
// or matrix, or End(), sends what has gathered.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderFrame.h"

namespace engine {

enum class SpriteShape { Textured = 0, Disc = 1, Star = 2 };

class SpriteBatch {
public:
    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool Init();
    void Abandon();

    void Begin(const Mat4& matrix, RenderStats* stats);
    // Corners in the order lower-left, lower-right, upper-right, upper-left.
    void Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs, Vec4 color,
              SpriteShape shape, GLuint texture);
    void End();

    // Called with the texture of every batch just before it is drawn (a texture filled
    // while the batch gathered can send its pixels then).
    std::function<void(GLuint texture)> beforeDraw;

private:
    void Flush();
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
        float shape;
    };
    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    int quads_ = 0;
    RenderStats* stats_ = nullptr;
};

}  // namespace engine
