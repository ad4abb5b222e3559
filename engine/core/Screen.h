// The screen (window drawable or headless frame) in pixels, origin lower left, y up.
// The platform layer is the only writer.
#pragma once

namespace engine {

struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 160.0f;
};

}  // namespace engine
