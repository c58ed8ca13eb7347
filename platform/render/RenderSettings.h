// RenderSettings: the scene-wide look of the 3D pass: ambient light, linear fog and the gradient sky.
// Map scenes set them when they load (a day land's fog, the night's ambient); tests call Reset.
#pragma once

#include "platform/math/Color.h"

namespace platform {

struct RenderSettings {
    /// Light every lit surface gets from all around: ambientLight x ambientIntensity.
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    static inline float ambientIntensity = 1;

    /// Linear fog by distance from the camera: none up to fogStartDistance, all fogColor from
    /// fogEndDistance on (world units; end > start).
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;

    /// The sky cameras with sky clearing draw: zenith colour overhead, horizon colour at eye level, ground
    /// colour below. With fog on, the horizon band takes the fog colour, so far geometry fogs into the sky.
    static inline Color skyZenithColor{0.24f, 0.45f, 0.78f, 1};
    static inline Color skyHorizonColor{0.72f, 0.80f, 0.88f, 1};
    static inline Color skyGroundColor{0.36f, 0.36f, 0.34f, 1};

    static void Reset() {
        ambientLight = {0.212f, 0.227f, 0.259f, 1};
        ambientIntensity = 1;
        fog = false;
        fogColor = {0.5f, 0.5f, 0.5f, 1};
        fogStartDistance = 0;
        fogEndDistance = 300;
        skyZenithColor = {0.24f, 0.45f, 0.78f, 1};
        skyHorizonColor = {0.72f, 0.80f, 0.88f, 1};
        skyGroundColor = {0.36f, 0.36f, 0.34f, 1};
    }
};

} // namespace platform
