// A linked GLSL ES 3.00 program and its uniform locations. Needs a current GL context
// for Build() and for destruction of a built program.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message under `name`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    // Forgets the program without deleting it (its context is gone).
    void Abandon() {
        id_ = 0;
        uniforms_.clear();
    }
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    // -1 when the program has no such active uniform.
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
