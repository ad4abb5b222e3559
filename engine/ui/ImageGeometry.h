// The shape of an image on its rectangle: the whole rectangle, or the filled share of it
// for a Filled image. Pieces are in the element's local frame (canvas units) with texture
// coordinates taken from the sprite's part of its texture, stretched over the rectangle.
// A horizontal or vertical fill is one rectangle; a radial fill is a fan of triangles
// (quads whose last two corners coincide) around the fill's centre: the rectangle's centre
// (Radial360), the middle of the origin edge (Radial180) or the origin corner (Radial90).
// A radial fill turns clockwise or not from its start: straight towards the origin edge
// (Radial360), or along the origin edge (Radial180) or along one edge of the origin corner
// (Radial90), the one from which the turn sweeps over the rectangle.
#pragma once

#include <array>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace engine {

struct ImagePiece {
    std::array<Vec2, 4> corners{};  // lower-left, lower-right, upper-right, upper-left
    std::array<Vec2, 4> uvs{};
};

// Appends the pieces of `image` drawn on `rect`; nothing when the rectangle is empty or
// nothing is filled.
void BuildImagePieces(const Image& image, Rect rect, std::vector<ImagePiece>& out);

}  // namespace engine
