/*
 * Shrinks an RGBA8 image to half its size on the CPU, in one pass over the result that reads two
 * source rows at a time.
 */
#include "engine/render/Mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace engine {

void HalveRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out,
               int& outWidth, int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    // `rgba` must not point into `out`: this resize may move or cut the storage before the source
    // is read.
    out.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // A step of 0 makes an image one texel wide read the same texel twice; 4 would run past the
    // row.
    const std::size_t dx = width > 1 ? 4 : 0;
    for (int y = 0; y < outHeight; ++y) {
        const std::uint8_t* row0 = rgba + static_cast<std::size_t>(2 * y) * stride;
        const std::uint8_t* row1 = height > 1 ? row0 + stride : row0;
        std::uint8_t* o = &out[static_cast<std::size_t>(y) * outWidth * 4];
        for (int x = 0; x < outWidth; ++x, o += 4) {
            const std::uint8_t* a = row0 + static_cast<std::size_t>(2 * x) * 4;
            const std::uint8_t* b = row1 + static_cast<std::size_t>(2 * x) * 4;
            for (int c = 0; c < 4; ++c) {
                // The 2 added before the division rounds to nearest: a sum of 6 gives 2, not 1,
                // and the largest sum, 1020, still gives 255.
                const unsigned sum = a[c] + a[c + dx] + b[c] + b[c + dx];
                o[c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
}

}  // namespace engine
