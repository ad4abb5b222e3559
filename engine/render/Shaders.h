// GLSL ES 3.00 sources of the renderer's programs.
#pragma once

namespace engine::shaders {

// Lit meshes, instanced. Per instance: model matrix (locations 5–8) and colour (9).
// Sources without their version line: each program puts "#version 300 es" and two
// defines in front. OUTLINE 1 pushes the hull out along the smooth normal by uOutline and
// draws it flat in its colour. EMISSION picks what is added to the lit colour: 0 nothing,
// 1 the constant uEmission, 2 the main texture times uEmission (the material's emission
// map is its main texture), 3 uEmissionMap times uEmission.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Soft round shadows on the ground, instanced: centre and radius (5), strength (6).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Sprites (particles, glyphs, canvas quads) from one stream: position, uv, colour, and a
// shape (0 textured, 1 soft disc, 2 star).
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
