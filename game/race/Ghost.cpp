#include "game/race/Ghost.h"

void Ghost::Play() {
    playing = false; // no ghost files yet
}

void Ghost::CreateModel() {}

void Ghost::Record(Car& car) {
    recorded = &car;
    recording = true;
}

void Ghost::StopRecording() {
    recording = false;
}

void Ghost::Save() {}
