// AudioController: pauses and resumes the engine sound with the race pause.
#pragma once

#include "platform/core/Component.h"

class CarAudio;

class AudioController : public platform::Component {
public:
    CarAudio* carAudio = nullptr; ///< not owned; nothing happens without one
    void Pause();
    void UnPause();
};
