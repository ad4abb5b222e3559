// A picture for images: a texture (made in code or read from a file) and the part of it to
// show, in texture fractions (0..1, origin lower left).
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
