// BuiltinShaders: the GLSL of the 3D pass (written as 330 core within what GLSL ES 3.00 accepts). Each
// program is built in variants by the defines below, so that no pixel pays for a feature it does not
// use (software GL runs both sides of a branch).
//
// The contract a custom material shader keeps (the pass sets what the program declares):
//   vertex inputs   location 0 vec3 aPosition, 1 vec3 aNormal, 2 vec2 aUv, 3 vec4 aColor
//   per draw        mat4 uModel (local to world), mat4 uNormalMatrix (its inverse transpose)
//   per camera      mat4 uViewProj, mat4 uView, vec3 uCameraPos, vec3 uAmbient,
//                   vec3 uLightDir (towards the directional light), vec3 uLightColor (colour x intensity),
//                   int uSpotCount, vec4 uSpotPos[4] (xyz, range), vec4 uSpotDir[4] (xyz, cos outer half
//                   angle), vec4 uSpotColor[4] (rgb x intensity, cos inner half angle),
//                   vec3 uFogColor, vec3 uFogParams (start, end, 1 = on)
//   per material    vec4 uColor, vec3 uEmission (0 while "_EMISSION" is off), sampler2D uMainTex (unit 0,
//                   white without a texture), vec4 uMainTexST (uv scale xy, offset zw)
#pragma once

#include <string_view>

namespace platform::builtin {

/// Variant defines: ZARN_TEXTURE (sample uMainTex), ZARN_SPOTS (per-pixel spot and point lights),
/// ZARN_SOFT_DISC (untextured particles as soft round puffs).
extern const std::string_view surfaceVertex;
extern const std::string_view standardFragment;
extern const std::string_view unlitFragment;
extern const std::string_view trailVertex;
extern const std::string_view billboardVertex;
extern const std::string_view effectFragment;
extern const std::string_view skyVertex;
extern const std::string_view skyFragment;
extern const std::string_view fullTargetVertex;
extern const std::string_view blitFragment;

} // namespace platform::builtin
