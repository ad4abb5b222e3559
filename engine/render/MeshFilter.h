// Holds the mesh of its object, for the renderer and the navigation sources.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace engine
