// Audio: the open device and the sources it serves.
#include "platform/audio/Audio.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Time.h"
#include "platform/os/Log.h"
#include "platform/os/StartupNotices.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace platform {

namespace {
// Holds the one open sound device and the list of sources that play through it. A change of device
// goes through Close, so that no source keeps a voice handle of a device that is gone. Sources
// reach the device by backend(), and Update carries the current settings to it once per frame.
std::unique_ptr<detail::IAudioBackend> current;
detail::OpenAlBackend* loopbackDevice = nullptr; ///< current, when it is the loopback device
Audio::DeviceKind kind = Audio::DeviceKind::None;
std::vector<AudioSource*> sources;
bool toldSilent = false;

// `next` is already open when the old device closes, so a failed OpenLoopback leaves the present
// one running.
void Replace(std::unique_ptr<detail::IAudioBackend> next, Audio::DeviceKind nextKind) {
    Audio::Close();
    current = std::move(next);
    kind = nextKind;
    current->SetListenerGain(AudioListener::volume);
}
} // namespace

void Audio::Open() {
    auto device = detail::OpenAlBackend::OpenDefault();
    if (device) {
        Replace(std::move(device.value()), DeviceKind::Output);
        return;
    }
    if (!toldSilent) {
        // Not a reason to stop: the game plays on silent and says so once, here and on the menu's toast.
        Log::Warning("No sound device could be opened: the game plays without sound. Connect or free a sound "
                     "device (another program may hold it) and start the game again for sound. Detail: " +
                     device.error());
        StartupNotices::Add("No sound device: playing without sound");
        toldSilent = true;
    }
    OpenSilent();
}

void Audio::OpenSilent() {
    Replace(std::make_unique<detail::SilentBackend>(), DeviceKind::Silent);
}

Status Audio::OpenLoopback(int frequency) {
    auto device = detail::OpenAlBackend::OpenLoopback(frequency);
    if (!device) return Error{"Audio: " + device.error()};
    detail::OpenAlBackend* raw = device.value().get();
    Replace(std::move(device.value()), DeviceKind::Loopback);
    // Set after Replace, because the Close inside it clears this pointer.
    loopbackDevice = raw;
    return {};
}

void Audio::Close() {
    // Voice handles mean something only to the device that gave them, so sources forget theirs
    // before it goes.
    for (AudioSource* source : sources)
        source->DetachVoices();
    current.reset();
    loopbackDevice = nullptr;
    kind = DeviceKind::None;
}

Audio::DeviceKind Audio::deviceKind() {
    return kind;
}

void Audio::Update() {
    if (!current) return;
    current->SetListenerGain(std::clamp(AudioListener::volume, 0.0f, 1.0f));
    current->Advance(Time::unscaledDeltaTime());
    // After Advance, so that a one-shot which ran out in this step can be freed in the same frame.
    for (AudioSource* source : sources)
        source->Sync();
}

std::vector<float> Audio::Render(int frames) {
    assert(loopbackDevice && "Audio::Render needs the loopback device (OpenLoopback)");
    // With asserts compiled out, the result is silence of the right length: 480 frames give 960
    // zeros, a negative count gives none.
    if (!loopbackDevice) return std::vector<float>(std::size_t(std::max(frames, 0)) * 2);
    return loopbackDevice->RenderStereo(frames);
}

detail::IAudioBackend& Audio::backend() {
    if (!current) {
        current = std::make_unique<detail::SilentBackend>();
        kind = DeviceKind::Silent;
    }
    return *current;
}

void Audio::Register(AudioSource* source) {
    sources.push_back(source);
}

void Audio::Unregister(AudioSource* source) {
    std::erase(sources, source);
}

void Audio::ReleaseClip(std::uint64_t clipId) {
    // Uses `current` and not backend(), since a clip destroyed with no device open must not open a
    // silent one.
    if (current) current->ReleaseClip(clipId);
}

} // namespace platform
