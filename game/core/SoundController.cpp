// SoundController: music cycle, one-shot players and the music switch.
#include "game/core/SoundController.h"

#include "game/core/AppServices.h"
#include "game/core/Library.h"
#include "game/ui/Tile.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

#include <algorithm>

using platform::AudioClipPtr;

SoundController::Sounds SoundController::Sounds::FromLibrary() {
    using platform::SoundLibrary;
    Sounds sounds{SoundLibrary::Get("click"), SoundLibrary::Get("music-menu"), {}};
    // Added only if the library has it, so no null song enters the list. With an empty list, the
    // race scene plays without music.
    if (AudioClipPtr race = SoundLibrary::Get("music-race")) sounds.musics.push_back(std::move(race));
    return sounds;
}

SoundController::SoundController(Sounds sounds)
    : click(std::move(sounds.click)), menuMusic(std::move(sounds.menuMusic)),
      musics(std::move(sounds.musics)) {}

// The player and the cycle must be ready before the last line, because Play does nothing without
// audioSource. The two hooks capture this object, which is why OnDestroy has to remove them.
void SoundController::Awake() {
    audioSource = &gameObject().AddComponent<platform::AudioSource>();
    audioSource->playOnAwake = false;
    audioSource->loop = true;
    Library::sound = this;
    AppServices::playSceneMusic = [this](SceneName scene) { Play(scene); };
    Tile::clickSound = [this] { PlayClick(); };
    StartCycle();
    Play(SceneName::Menu);
}

void SoundController::OnDestroy() {
    if (Library::sound != this) return; // a successor took over
    Library::sound = nullptr;
    AppServices::playSceneMusic = nullptr;
    Tile::clickSound = nullptr;
}

void SoundController::StartCycle() {
    playedMusic.assign(musics.size(), false);
    amountOfPlayedSongs = 0;
}

// Draws at random until it hits a song not yet played. The loop can end because the cycle restarts
// as soon as its last song is marked, which leaves at least one free. With three songs drawn as 2,
// 0, 1, the count reaches 3 and the flags are cleared, so the next call may draw 1 again.
AudioClipPtr SoundController::NextRaceSong() {
    if (musics.empty()) return nullptr;
    if (playedMusic.size() != musics.size()) StartCycle(); // the song list was changed
    int pick;
    do
        pick = platform::Random::Range(0, int(musics.size()));
    while (playedMusic[std::size_t(pick)]);
    playedMusic[std::size_t(pick)] = true;
    if (++amountOfPlayedSongs == int(musics.size())) StartCycle();
    return musics[std::size_t(pick)];
}

void SoundController::Play(SceneName scene) {
    // Returning here while music is off also means that no race song is used up from the cycle.
    if (!musicEnabled || !audioSource) return;
    AudioClipPtr song = scene == SceneName::Menu   ? menuMusic
                        : scene == SceneName::Game ? NextRaceSong()
                                                   : nullptr;
    if (!song) {
        audioSource->Stop();
        // With the clip gone, switching music off and on again has nothing to start.
        audioSource->clip = nullptr;
        return;
    }
    if (audioSource->clip == song && audioSource->isPlaying()) return;
    audioSource->clip = std::move(song);
    audioSource->Play();
}

// The value is kept even before Awake has made the player, and the first Play then follows it.
void SoundController::EnableMusic(bool value) {
    if (value == musicEnabled) return;
    musicEnabled = value;
    if (!audioSource) return;
    if (!value)
        audioSource->Stop();
    else if (audioSource->clip)
        audioSource->Play();
}

// Does not look at musicEnabled, so clicks and other one-shot sounds are heard with music off.
void SoundController::Play(const AudioClipPtr& sound) {
    if (!sound) return;
    // The player hangs under this object, so a scene switch does not cut a click short.
    platform::GameObject& player = platform::GameObject::Create("OneShot", &transform());
    auto& source = player.AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.clip = sound;
    source.Play();
    platform::Object::Destroy(&player, sound->length());
}

void SoundController::Stop() {
    if (audioSource) audioSource->Stop();
}

// The name must match exactly. Null entries are skipped, and the first match wins.
AudioClipPtr SoundController::GetAudioClip(const std::string& name) const {
    auto found = std::find_if(musics.begin(), musics.end(),
                              [&](const AudioClipPtr& s) { return s && s->name() == name; });
    return found == musics.end() ? nullptr : *found;
}
