// BuiltinShaders: sources of the lit, unlit, trail, particle, sky and blit programs (without their
// version line: the pass puts it and the variant's defines first).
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
    "out vec2 vUv;\n"                                                                                        \
    "out vec4 vColor;\n"

// Linear fog by the distance from the camera.
#define ZARN_FOG                                                                                             \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform vec3 uFogParams;\n"                                                                             \
    "uniform vec3 uCameraPos;\n"                                                                             \
    "vec3 Fogged(vec3 c) {\n"                                                                                \
    "    float d = length(vWorldPos - uCameraPos);\n"                                                        \
    "    float keep = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);\n"     \
    "    return mix(uFogColor, c, uFogParams.z > 0.5 ? keep : 1.0);\n"                                       \
    "}\n"

#define ZARN_SURFACE_INPUTS                                                                                  \
    "in vec3 vWorldPos;\n"                                                                                   \
    "in vec2 vUv;\n"                                                                                         \
    "in vec4 vColor;\n"                                                                                      \
    "uniform vec4 uColor;\n"                                                                                 \
    "uniform vec3 uEmission;\n"                                                                              \
    "uniform sampler2D uMainTex;\n"                                                                          \
    "layout(location = 0) out vec4 fragColor;\n"                                                             \
    "vec4 Albedo() {\n"                                                                                      \
    "#ifdef ZARN_TEXTURE\n"                                                                                  \
    "    return texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y)) * uColor * vColor;\n"                            \
    "#else\n"                                                                                                \
    "    return uColor * vColor;\n"                                                                          \
    "#endif\n"                                                                                               \
    "}\n"

// Ambient and the directional light are lit per vertex (exact on flat faces, cheap on software GL); spot
// lights, whose cones must stay round on big road quads, per pixel.
const std::string_view surfaceVertex = ZARN_INPUTS R"(
uniform mat4 uNormalMatrix;
uniform vec3 uAmbient;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec3 vLight;
#ifdef ZARN_SPOTS
out vec3 vNormal;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(mat3(uNormalMatrix) * aNormal);
    vWorldPos = world.xyz;
#ifdef ZARN_SPOTS
    vNormal = normal;
#endif
    vLight = uAmbient + uLightColor * max(dot(normal, uLightDir), 0.0);
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const std::string_view standardFragment = ZARN_SURFACE_INPUTS ZARN_FOG R"(
in vec3 vLight;
#ifdef ZARN_SPOTS
in vec3 vNormal;
uniform int uSpotCount;
uniform vec4 uSpotPos[4];
uniform vec4 uSpotDir[4];
uniform vec4 uSpotColor[4];
#endif
void main() {
    vec4 albedo = Albedo();
    vec3 light = vLight;
#ifdef ZARN_SPOTS
    vec3 n = normalize(vNormal);
    for (int i = 0; i < uSpotCount; ++i) {
        vec3 toLight = uSpotPos[i].xyz - vWorldPos;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 0.0001);
        float x = dist / uSpotPos[i].w;
        float fade = clamp(1.0 - x * x, 0.0, 1.0);
        float cone = smoothstep(uSpotDir[i].w, uSpotColor[i].w, dot(-l, uSpotDir[i].xyz));
        light += uSpotColor[i].rgb * (max(dot(n, l), 0.0) * fade * fade * cone);
    }
#endif
    fragColor = vec4(Fogged(albedo.rgb * light + uEmission), albedo.a);
}
)";

const std::string_view unlitFragment = ZARN_SURFACE_INPUTS ZARN_FOG R"(
void main() {
    vec4 albedo = Albedo();
    fragColor = vec4(Fogged(albedo.rgb + uEmission), albedo.a);
}
)";

// A trail vertex is a point of the trail. aNormal is the trail's direction there times half its width,
// and aUv.y picks the side (0 left, 1 right): the ribbon widens across the direction, facing the camera.
// A zero aNormal means the vertex is already placed (ribbons aligned with their object).
const std::string_view trailVertex = ZARN_INPUTS R"(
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
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// A particle vertex is the particle's centre; aNormal.xy is the corner's offset along the camera's right
// and up axes (world units), so every particle faces the camera.
const std::string_view billboardVertex = ZARN_INPUTS R"(
uniform mat4 uView;
void main() {
    vec3 centre = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    vec3 p = centre + right * aNormal.x + up * aNormal.y;
    vWorldPos = p;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Trails and particles: unlit and fogged.
const std::string_view effectFragment = ZARN_SURFACE_INPUTS ZARN_FOG R"(
void main() {
    vec4 c = Albedo();
#ifdef ZARN_SOFT_DISC
    c.a *= 1.0 - smoothstep(0.35, 1.0, length(vUv * 2.0 - 1.0));
#endif
    fragColor = vec4(Fogged(c.rgb), c.a);
}
)";

// A triangle over the whole target at the far plane (depth 1): drawn after the opaque pass with depth
// test "less or equal", it fills only what nothing covered. The view ray is linear across the target
// (points of the near and far planes are affine in screen position), so it is made per vertex.
const std::string_view skyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const std::string_view skyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 fragColor;
void main() {
    float up = normalize(vRay).y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, sqrt(up)) : mix(uHorizon, uGround, min(-up * 4.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

const std::string_view fullTargetVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A whole texture (GL orientation: v 0 at the bottom) with a constant alpha.
const std::string_view blitFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float uAlpha;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vUv).rgb, uAlpha);
}
)";

#undef ZARN_INPUTS
#undef ZARN_FOG
#undef ZARN_SURFACE_INPUTS

} // namespace platform::builtin
