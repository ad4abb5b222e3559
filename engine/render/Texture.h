// An RGBA8 image on the CPU, made in code (procedural textures) or read from a file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, rows from the bottom up
    bool repeat = true;              // wrap mode; false clamps
    bool smooth = true;              // linear filtering; false is nearest
    std::uint64_t version = 1;
    // A picture made in code may be painted late: `paint` sets the size and pixels the first
    // time they are wanted, so a run that draws nothing (headless) never paints it. Whoever
    // reads the pixels calls Paint first.
    std::function<void(Texture&)> paint;

    // Runs `paint` once, if it is set; then the size and pixels are there.
    void Paint() {
        if (!paint) return;
        const std::function<void(Texture&)> painter = std::move(paint);
        paint = nullptr;
        painter(*this);
    }

    void Resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
        ++version;
    }
    std::uint8_t* Pixel(int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

}  // namespace engine
