#include "engine/render/Shaders.h"

namespace engine::shaders {

// Lighting is worked out per vertex: every face is flat, so light and colour are the same
// at each of its corners. Only the rim's view angle varies across a face: the vertices
// pass the way to the eye and its dot with the normal, both linear across a flat face and
// so interpolated exactly, and a pixel divides one by the length of the other.
//
// FACE_TEXEL: every face of the mesh shows one texel of each texture (its three corners
// share one uv), so the vertices fetch it, fold it with light and emission into their
// colour, and a pixel adds only the rim: no texture is read per pixel. One program serves
// every emission kind (EMISSION is 0).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aSmoothNormal;
layout(location = 5) in vec4 aModel0;
layout(location = 6) in vec4 aModel1;
layout(location = 7) in vec4 aModel2;
layout(location = 8) in vec4 aModel3;
layout(location = 9) in vec4 aTint;
layout(location = 10) in vec4 aMainST;
layout(location = 11) in vec4 aEmissionST;
layout(location = 12) in vec3 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uUnlit;
uniform float uOutline;
out vec4 vShade;
#if !OUTLINE
out vec4 vEye;  // xyz: from the point to the camera; w: its dot with the normal
#if FACE_TEXEL
uniform sampler2D uMainTex;
uniform sampler2D uEmissionMap;
#else
out vec2 vUv;
#if EMISSION
out vec3 vEmission;
#endif
#if EMISSION == 3
out vec2 vEmissionUv;
#endif
#endif
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // The inverse transpose times the determinant (the cofactors): every normal is
    // normalized after it, so only the determinant's sign is kept, which turns the normals
    // of a mirrored instance back outward. No matrix is inverted per vertex.
    mat3 m = mat3(model);
    vec3 across = cross(m[1], m[2]);
    mat3 normalMatrix = mat3(across, cross(m[2], m[0]), cross(m[0], m[1])) *
                        (dot(m[0], across) < 0.0 ? -1.0 : 1.0);
    vec4 world = model * vec4(aPosition, 1.0);
    // A negative alpha marks a vertex of fixed colour, not tinted by its instance.
    vec4 color = aColor.a < 0.0 ? vec4(aColor.rgb, -aColor.a) : aColor * aTint;
#if OUTLINE
    if (uOutline > 0.0) {
        world.xyz += normalize(normalMatrix * aSmoothNormal) * uOutline;
    }
    vShade = color;
#else
    vec3 n = normalize(normalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // Sky above, warm bounce below: the flat faces of low-poly shapes read apart.
    vec3 ambient = uAmbient * mix(0.8, 1.1, n.y * 0.5 + 0.5);
    vec3 light = mix(ambient + uLightColor * diffuse, vec3(1.0), uUnlit);
    vec3 eye = uCameraPosition - world.xyz;
    vShade = vec4(color.rgb * light, color.a);
    vEye = vec4(eye, dot(n, eye));
#if FACE_TEXEL
    // Every emission kind at once: no emission adds nothing, a constant reads the white
    // texture, the main texture's glow reads it again where it looks.
    vec4 texel = textureLod(uMainTex, aUv * aMainST.zw + aMainST.xy, 0.0);
    vec3 glow = textureLod(uEmissionMap, aUv * aEmissionST.zw + aEmissionST.xy, 0.0).rgb;
    vShade = vec4(texel.rgb * vShade.rgb + glow * aEmission, texel.a * vShade.a);
#else
    vUv = aUv * aMainST.zw + aMainST.xy;
#if EMISSION
    vEmission = aEmission;
#endif
#if EMISSION == 3
    vEmissionUv = aUv * aEmissionST.zw + aEmissionST.xy;
#endif
#endif
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
precision highp float;
in vec4 vShade;
out vec4 fragColor;
#if OUTLINE
void main() {
    fragColor = vShade;
}
#elif FACE_TEXEL
in vec4 vEye;
uniform float uUnlit;
void main() {
    float edge = 1.0 - max(vEye.w * inversesqrt(dot(vEye.xyz, vEye.xyz)), 0.0);
    fragColor = vec4(vShade.rgb + edge * edge * edge * (0.15 - 0.15 * uUnlit), vShade.a);
}
#else
in vec2 vUv;
in vec4 vEye;
uniform sampler2D uMainTex;
uniform float uUnlit;
#if EMISSION
in vec3 vEmission;
#endif
#if EMISSION == 3
in vec2 vEmissionUv;
uniform sampler2D uEmissionMap;
#endif
void main() {
    vec4 texel = texture(uMainTex, vUv);
    float edge = 1.0 - max(vEye.w * inversesqrt(dot(vEye.xyz, vEye.xyz)), 0.0);
    vec3 rgb = texel.rgb * vShade.rgb + edge * edge * edge * (0.15 - 0.15 * uUnlit);
#if EMISSION == 1
    rgb += vEmission;
#elif EMISSION == 2
    rgb += texel.rgb * vEmission;
#elif EMISSION == 3
    rgb += texture(uEmissionMap, vEmissionUv).rgb * vEmission;
#endif
    fragColor = vec4(rgb, texel.a * vShade.a);
}
#endif
)";

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 5) in vec4 aCenterRadius;
layout(location = 6) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
    vLocal = aCorner;
    vStrength = aStrength;
    vec3 world = aCenterRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCenterRadius.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * vStrength;
    fragColor = vec4(0.08, 0.06, 0.12, a);
}
)";

const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = int(aShape + 0.5);
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vShape == 0) {
        fragColor = texture(uTexture, vUv) * vColor;
        return;
    }
    vec2 p = vUv * 2.0 - 1.0;
    float a;
    if (vShape == 1) {
        a = 1.0 - smoothstep(0.6, 1.0, length(p));
    } else {
        vec2 q = abs(p);
        float star = min(q.x * 4.0 + q.y, q.y * 4.0 + q.x);
        a = max(1.0 - smoothstep(0.7, 1.0, star), 1.0 - smoothstep(0.2, 0.45, length(p)));
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace engine::shaders
