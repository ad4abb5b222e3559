// The smaller levels of a texture, made on the CPU. Asking the GL to generate them costs a
// software rasteriser a shader compile per format and a draw per level at the first frame;
// a box filter over 2 × 2 texels gives the same pixels for even sizes.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Halves an RGBA8 image of `width` × `height` (≥ 1) into `out`: each texel of the result
// averages the 2 × 2 texels under it, rounded to nearest. Sizes become max(1, size / 2)
// (in `outWidth`, `outHeight`): an odd last row or column is left out, and a side of 1
// averages its texels with themselves.
void HalveRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out,
               int& outWidth, int& outHeight);

}  // namespace engine
