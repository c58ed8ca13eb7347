// AudioController: the engine sound's pause.
#include "game/car/AudioController.h"

#include "game/car/CarAudio.h"

// Passes both calls on to the car audio's source, doing nothing while either pointer is null.
void AudioController::Pause() {
    if (carAudio && carAudio->audioSource) carAudio->audioSource->Pause();
}

void AudioController::UnPause() {
    if (carAudio && carAudio->audioSource) carAudio->audioSource->UnPause();
}
