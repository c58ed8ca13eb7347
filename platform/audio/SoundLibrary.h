// SoundLibrary: the game's sounds by asset key ("engine-kite", "click", "music-menu"...), synthesised on
// first use and kept for the run. Engine keys are those of the car catalogue's sound data.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

#include <string>
#include <vector>

namespace platform {

class SoundLibrary {
public:
    /// The sound of `key`, or null for a key that names no sound.
    static AudioClipPtr Get(const std::string& key);
    /// Every key, engines first.
    static std::vector<std::string> Keys();
    /// The voice of an engine key; false when `key` is not an engine.
    static bool EngineVoiceOf(const std::string& key, SoundSynth::EngineVoice& voice);
};

} // namespace platform
