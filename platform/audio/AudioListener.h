// AudioListener: the ears of the scene, on the camera. Sounds are not placed in space, so only the
// listener's volume matters: a factor on everything that plays, applied by Audio::Update.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
public:
    /// 0..1, for every sound of the game.
    static inline float volume = 1;
};

} // namespace platform
