// BuiltinShaders: sources of the lit, unlit, trail, particle, sky and blit programs.
#include "platform/render/BuiltinShaders.h"

namespace platform::builtin {

#define ZARN_INPUTS                                                                                          \
    "layout(location = 0) in vec3 aPosition;\n"                                                              \
    "layout(location = 1) in vec3 aNormal;\n"                                                                \
    "layout(location = 2) in vec2 aUv;\n"                                                                    \
    "layout(location = 3) in vec4 aColor;\n"                                                                 \
    "uniform mat4 uModel;\n"                                                                                 \
    "uniform mat4 uViewProj;\n"                                                                              \
    "uniform vec3 uCameraPos;\n"                                                                             \
    "uniform vec4 uMainTexST;\n"                                                                             \
    "out vec3 vWorldPos;\n"                                                                                  \
    "out vec3 vNormal;\n"                                                                                    \
    "out vec2 vUv;\n"                                                                                        \
    "out vec4 vColor;\n"

// Linear fog by the distance from the camera.
#define ZARN_FOG                                                                                             \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform vec3 uFogParams;\n"                                                                             \
    "uniform vec3 uCameraPos;\n"                                                                             \
    "float FogKeep(vec3 worldPos) {\n"                                                                       \
    "    if (uFogParams.z < 0.5) return 1.0;\n"                                                              \
    "    float d = length(worldPos - uCameraPos);\n"                                                         \
    "    return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);\n"           \
    "}\n"

#define ZARN_SURFACE_INPUTS                                                                                  \
    "in vec3 vWorldPos;\n"                                                                                   \
    "in vec3 vNormal;\n"                                                                                     \
    "in vec2 vUv;\n"                                                                                         \
    "in vec4 vColor;\n"                                                                                      \
    "uniform vec4 uColor;\n"                                                                                 \
    "uniform vec3 uEmission;\n"                                                                              \
    "uniform sampler2D uMainTex;\n"                                                                          \
    "layout(location = 0) out vec4 fragColor;\n"                                                             \
    "vec4 Albedo() {\n"                                                                                      \
    "    return texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y)) * uColor * vColor;\n"                            \
    "}\n"

const std::string_view surfaceVertex = "#version 330 core\n" ZARN_INPUTS R"(
uniform mat4 uNormalMatrix;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const std::string_view standardFragment = "#version 330 core\n" ZARN_SURFACE_INPUTS ZARN_FOG R"(
uniform vec3 uAmbient;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform int uSpotCount;
uniform vec4 uSpotPos[4];
uniform vec4 uSpotDir[4];
uniform vec4 uSpotColor[4];
void main() {
    vec4 albedo = Albedo();
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uLightColor * max(dot(n, uLightDir), 0.0);
    for (int i = 0; i < uSpotCount; ++i) {
        vec3 toLight = uSpotPos[i].xyz - vWorldPos;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 0.0001);
        float x = dist / uSpotPos[i].w;
        float fade = clamp(1.0 - x * x, 0.0, 1.0);
        float cone = smoothstep(uSpotDir[i].w, uSpotColor[i].w, dot(-l, uSpotDir[i].xyz));
        light += uSpotColor[i].rgb * (max(dot(n, l), 0.0) * fade * fade * cone);
    }
    vec3 c = albedo.rgb * light + uEmission;
    fragColor = vec4(mix(uFogColor, c, FogKeep(vWorldPos)), albedo.a);
}
)";

const std::string_view unlitFragment = "#version 330 core\n" ZARN_SURFACE_INPUTS ZARN_FOG R"(
void main() {
    vec4 albedo = Albedo();
    vec3 c = albedo.rgb + uEmission;
    fragColor = vec4(mix(uFogColor, c, FogKeep(vWorldPos)), albedo.a);
}
)";

// A trail vertex is a point of the trail. aNormal is the trail's direction there times half its width,
// and aUv.y picks the side (0 left, 1 right): the ribbon widens across the direction, facing the camera.
// A zero aNormal means the vertex is already placed (ribbons aligned with their object).
const std::string_view trailVertex = "#version 330 core\n" ZARN_INPUTS R"(
void main() {
    vec3 p = (uModel * vec4(aPosition, 1.0)).xyz;
    float halfWidth = length(aNormal);
    if (halfWidth > 0.0) {
        vec3 side = cross(aNormal / halfWidth, normalize(uCameraPos - p));
        float len = length(side);
        side = len > 0.00001 ? side / len : vec3(0.0);
        p += side * (halfWidth * (aUv.y * 2.0 - 1.0));
    }
    vWorldPos = p;
    vNormal = vec3(0.0, 1.0, 0.0);
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// A particle vertex is the particle's centre; aNormal.xy is the corner's offset along the camera's right
// and up axes (world units), so every particle faces the camera.
const std::string_view billboardVertex = "#version 330 core\n" ZARN_INPUTS R"(
uniform mat4 uView;
void main() {
    vec3 centre = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    vec3 p = centre + right * aNormal.x + up * aNormal.y;
    vWorldPos = p;
    vNormal = vec3(0.0, 1.0, 0.0);
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Trails and particles: unlit, fogged; without a texture a particle is a soft round puff (uSoftDisc 1).
const std::string_view effectFragment = "#version 330 core\n" ZARN_SURFACE_INPUTS ZARN_FOG R"(
uniform float uSoftDisc;
void main() {
    vec4 c = Albedo();
    if (uSoftDisc > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.35, 1.0, r);
    }
    fragColor = vec4(mix(uFogColor, c.rgb, FogKeep(vWorldPos)), c.a);
}
)";

// A triangle over the whole target at the far plane (depth 1): drawn after the opaque pass with depth
// test "less or equal", it fills only what nothing covered.
const std::string_view skyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const std::string_view skyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

// Shares skyVertex; draws a whole texture (GL orientation: v 0 at the bottom) with a constant alpha.
const std::string_view blitFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uSource;
uniform float uAlpha;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vNdc * 0.5 + 0.5).rgb, uAlpha);
}
)";

#undef ZARN_INPUTS
#undef ZARN_FOG
#undef ZARN_SURFACE_INPUTS

} // namespace platform::builtin
