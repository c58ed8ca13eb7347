/*
 * Sets the global render settings and the race camera for a land: night returns early on fixed
 * figures, while day reads the land's own fog.
 */
#include "game/track/LandLight.h"

#include "game/catalogue/LandInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace LandLight {

float DayFarPlane(int quality, float authored) {
    if (quality == 0 || quality == 1) return 80.0f + 20.0f * float(quality);
    return authored;
}

void Apply(const LandInfo& land, platform::Camera& camera, int quality) {
    using platform::RenderSettings;
    RenderSettings::fog = true;
    if (land.night) {
        camera.clearFlags = platform::CameraClearFlags::SolidColor;
        camera.farClipPlane = nightFarPlane;
        RenderSettings::ambientIntensity = nightAmbientIntensity;
        RenderSettings::fogColor = platform::Color::black;
        RenderSettings::fogStartDistance = 0;
        RenderSettings::fogEndDistance = nightFogEnd;
        return;
    }
    // The camera's present far plane is taken as the authored value, so a second call builds on
    // the first: after quality 0, a call at quality 2 would keep 80.
    camera.farClipPlane = DayFarPlane(quality, camera.farClipPlane);
    RenderSettings::fogColor = land.fog.color;
    // Below the horizon, past the far slopes, the sky shows the same haze.
    RenderSettings::skyGroundColor = land.fog.color;
    RenderSettings::fogStartDistance = float(land.fog.distance.x);
    RenderSettings::fogEndDistance = float(land.fog.distance.y);
}

} // namespace LandLight
