// A text shown at its object's place in the world (floating money amounts, labels over
// zones), drawn after the 3D scene and over it. It faces the camera unless `billboard` is
// off, in which case it lies in its object's x-y plane (rotate the object to lay it flat).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CanvasDraw.h"

namespace engine {

class WorldLabel : public Component {
public:
    std::string text;  // UTF-8
    Vec4 color{1.0f};
    float fontSize = 0.5f;  // line height in world units (times the object's scale)
    TextAlign align = TextAlign::Center;
    bool billboard = true;
    Vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.45f};  // alpha 0: no shadow

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
