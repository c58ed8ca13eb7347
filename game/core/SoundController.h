// SoundController: the game's music (the menu song, race songs in cycles without repeats) and its
// one-shot sounds (clicks, countdown, summary, level-up). One for the whole run, registered as
// Library::sound; while it lives it is the scene switch's music and the tiles' click.
#pragma once

#include "game/core/SceneName.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

class SoundController : public platform::Component {
public:
    struct Sounds {
        platform::AudioClipPtr click;
        platform::AudioClipPtr menuMusic;
        std::vector<platform::AudioClipPtr> musics; ///< race songs
        /// The game's synthesised sounds ("click", "music-menu", "music-race").
        static Sounds FromLibrary();
    };

    explicit SoundController(Sounds sounds = Sounds::FromLibrary());

    /// Music for a scene just switched to: the menu song, a race song not yet played in this cycle, or
    /// none for another scene. A song already playing goes on. Nothing while music is off.
    void Play(SceneName scene);
    /// Music on or off (the option's value): off stops the music player, on starts the song last set.
    void EnableMusic(bool value);
    /// Plays `sound` once on a player of its own that goes away after the sound's length. Nothing for null.
    void Play(const platform::AudioClipPtr& sound);
    void PlayClick() { Play(click); }
    /// Stops the music.
    void Stop();
    /// The race song named `name`, or null.
    platform::AudioClipPtr GetAudioClip(const std::string& name) const;

    void Awake() override;
    void OnDestroy() override;

    platform::AudioSource* audioSource = nullptr; ///< the music player, on this object (made in Awake)
    platform::AudioClipPtr click;
    platform::AudioClipPtr menuMusic;
    std::vector<platform::AudioClipPtr> musics;
    std::vector<bool> playedMusic; ///< which race songs were played in this cycle
    int amountOfPlayedSongs = 0;
    bool musicEnabled = true;

private:
    void StartCycle();
    platform::AudioClipPtr NextRaceSong();
};
