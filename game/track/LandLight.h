// LandLight: a land's light over the race: the night's black fog, short sight and bright ambient (the
// car's head light and the lamp posts light the road), or a day land's fog and the far plane of the
// quality option. The race start calls Apply once; the map scene brings its own sun or moon.
#pragma once

struct LandInfo;

namespace platform {
class Camera;
}

namespace LandLight {

inline constexpr float nightFarPlane = 40;
inline constexpr float nightAmbientIntensity = 1.84f;
inline constexpr float nightFogEnd = 40;

/// The day far plane of graphics quality `quality`: 80 at 0, 100 at 1, `authored` above.
float DayFarPlane(int quality, float authored);

/// Sets the race camera and the scene's fog and ambient for `land` at graphics quality `quality` (a day
/// land's haze also fills the sky below the horizon).
void Apply(const LandInfo& land, platform::Camera& camera, int quality);

} // namespace LandLight
