#include "engine/render/Shaders.h"

namespace engine::shaders {

const char* const kMeshVertex = R"(#version 300 es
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
uniform float uOutline;
out vec3 vNormal;
out vec2 vUv;
out vec2 vEmissionUv;
out vec4 vColor;
out vec3 vWorld;
out vec3 vEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 normalMatrix = transpose(inverse(mat3(model)));
    vec4 world = model * vec4(aPosition, 1.0);
    if (uOutline > 0.0) {
        world.xyz += normalize(normalMatrix * aSmoothNormal) * uOutline;
    }
    vWorld = world.xyz;
    vNormal = normalMatrix * aNormal;
    vUv = aUv * aMainST.zw + aMainST.xy;
    vEmissionUv = aUv * aEmissionST.zw + aEmissionST.xy;
    vEmission = aEmission;
    // A negative alpha marks a vertex of fixed colour, not tinted by its instance.
    vColor = aColor.a < 0.0 ? vec4(aColor.rgb, -aColor.a) : aColor * aTint;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec2 vEmissionUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionMap;
in vec3 vEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uUnlit;
uniform float uOutline;
out vec4 fragColor;
void main() {
    if (uOutline > 0.0) {
        fragColor = vColor;
        return;
    }
    vec4 base = texture(uMainTex, vUv) * vColor;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // Sky above, warm bounce below: the flat faces of low-poly shapes read apart.
    vec3 ambient = uAmbient * mix(0.8, 1.1, n.y * 0.5 + 0.5);
    vec3 viewDir = normalize(uCameraPosition - vWorld);
    float rim = pow(1.0 - max(dot(n, viewDir), 0.0), 3.0) * 0.15;
    vec3 lit = base.rgb * (ambient + uLightColor * diffuse) + rim;
    vec3 rgb = mix(lit, base.rgb, uUnlit);
    rgb += texture(uEmissionMap, vEmissionUv).rgb * vEmission;
    fragColor = vec4(rgb, base.a);
}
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
