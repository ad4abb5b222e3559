// A drop shadow under the text on the same object, drawn a little right of and below it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Shadow : public Component {
public:
    Vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
};

}  // namespace engine
