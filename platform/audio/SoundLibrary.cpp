// SoundLibrary: the table of the game's sounds and the cache of those made.
#include "platform/audio/SoundLibrary.h"

#include <map>

namespace platform {

namespace {

struct EngineEntry {
    const char* key;
    SoundSynth::EngineVoice voice;
};

// One engine per car, each with its own firing rate (at pitch 1) and character; the rates are whole
// multiples of the cylinder count so that each loop holds whole firing cycles.
const EngineEntry engines[] = {
    {"engine-kite", {80, 4, 0.12f, 0.05f, 11}},     {"engine-ember", {92, 4, 0.2f, 0.07f, 23}},
    {"engine-vantor", {102, 6, 0.1f, 0.04f, 37}},   {"engine-sable", {72, 6, 0.16f, 0.05f, 41}},
    {"engine-grizzly", {56, 8, 0.25f, 0.08f, 53}},  {"engine-corvane", {120, 6, 0.08f, 0.04f, 67}},
    {"engine-halcyon", {132, 4, 0.14f, 0.06f, 79}},
};

const char* const others[] = {"countdown-ready", "countdown-go", "click",     "level-up",
                              "new-record",      "music-menu",   "music-race"};

AudioClipPtr Make(const std::string& key) {
    SoundSynth::EngineVoice voice;
    if (SoundLibrary::EngineVoiceOf(key, voice)) return SoundSynth::Engine(key, voice);
    if (key == "countdown-ready") return SoundSynth::Beep(key, 880, 0.25f);
    if (key == "countdown-go") return SoundSynth::Beep(key, 1760, 0.6f);
    if (key == "click") return SoundSynth::Click(key);
    if (key == "level-up") return SoundSynth::LevelUp(key);
    if (key == "new-record") return SoundSynth::NewRecord(key);
    if (key == "music-menu") return SoundSynth::Music(key, 0);
    if (key == "music-race") return SoundSynth::Music(key, 1);
    return nullptr;
}

} // namespace

AudioClipPtr SoundLibrary::Get(const std::string& key) {
    static std::map<std::string, AudioClipPtr> made;
    if (auto it = made.find(key); it != made.end()) return it->second;
    AudioClipPtr clip = Make(key);
    if (clip) made.emplace(key, clip);
    return clip;
}

std::vector<std::string> SoundLibrary::Keys() {
    std::vector<std::string> keys;
    for (const EngineEntry& e : engines)
        keys.emplace_back(e.key);
    for (const char* k : others)
        keys.emplace_back(k);
    return keys;
}

bool SoundLibrary::EngineVoiceOf(const std::string& key, SoundSynth::EngineVoice& voice) {
    for (const EngineEntry& e : engines)
        if (key == e.key) {
            voice = e.voice;
            return true;
        }
    return false;
}

} // namespace platform
