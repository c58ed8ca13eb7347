// OpenAlBackend: the OpenAL calls. Sources are non-positional (relative to the listener, at its place),
// so a mono clip sounds the same in both ears and the listener's place does not matter.
#include "platform/audio/OpenAlBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/os/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform::detail {

namespace {
// Drives playback through one OpenAL device and its current context. Either factory opens a device
// and hands it to Init, which makes the context that the later calls act on. A voice is an index
// into the table of sources, and Play joins a voice to the clip's buffer, which BufferFor converts
// and uploads on first need and then finds by clip id. Voice indices are used unchecked, so
// callers must pass only what CreateVoice returned and DestroyVoice has not yet taken back.
ALCdevice* Dev(void* d) {
    return static_cast<ALCdevice*>(d);
}
} // namespace

Result<std::unique_ptr<OpenAlBackend>> OpenAlBackend::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        // What OpenAL tried, for the developer reading the log: its default device and the drivers it was
        // told to use.
        std::string detail = "OpenAL could not open its default device";
        if (const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER); name && *name)
            detail += std::string(" '") + name + "'";
        if (const char* drivers = std::getenv("ALSOFT_DRIVERS"))
            detail += std::string(" (ALSOFT_DRIVERS=") + drivers + ")";
        return Error{detail};
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    // On failure the backend goes out of scope here, and its destructor closes the device that
    // Init has already stored.
    if (Status s = backend->Init(device, nullptr); !s) return Error{s.error()};
    return backend;
}

Result<std::unique_ptr<OpenAlBackend>> OpenAlBackend::OpenLoopback(int frequency) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return Error{"the loopback device is not available"};
    // Extension functions are looked up by name at run time; either lookup may give null, which is
    // checked before use.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return Error{"the loopback device is not available"};
    ALCdevice* device = open(nullptr);
    if (!device) return Error{"the loopback device could not be opened"};
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    backend->loopback = true;
    backend->renderSamples = reinterpret_cast<void (*)(void*, void*, int)>(render);
    // Plain stereo float output with no limiter or virtual surround, so levels measure what was played.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              frequency,
                              ALC_HRTF_SOFT,
                              ALC_FALSE,
                              ALC_OUTPUT_LIMITER_SOFT,
                              ALC_FALSE,
                              0};
    if (Status s = backend->Init(device, attributes); !s) return Error{s.error()};
    return backend;
}

Status OpenAlBackend::Init(void* dev, const int* attributes) {
    // Stored before anything can fail, so that the destructor owns the device even when no context
    // is made.
    device = dev;
    ALCcontext* ctx = alcCreateContext(Dev(device), attributes);
    if (!ctx) return Error{"the sound device refused a context"};
    context = ctx;
    alcMakeContextCurrent(ctx);
    return {};
}

OpenAlBackend::~OpenAlBackend() {
    // The order of teardown matters: OpenAL will not delete a buffer that a source still holds,
    // and it will not close a device that still has a context. After a failed Init both tables are
    // empty, so no source or buffer call is made without a context.
    for (unsigned source : sources)
        if (source) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
    for (auto& [id, buffer] : buffers)
        alDeleteBuffers(1, &buffer);
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context));
    }
    if (device) alcCloseDevice(Dev(device));
}

std::vector<float> OpenAlBackend::RenderStereo(int frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    // On an ordinary output device nothing is mixed and the zero-filled block is returned, two
    // samples per frame.
    if (loopback && frames > 0) renderSamples(device, out.data(), frames);
    return out;
}

int OpenAlBackend::CreateVoice() {
    // OpenAL keeps an error until it is read, so this clears an old one that would otherwise be
    // blamed on alGenSources below.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || !source) return -1;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    // A freed slot is reused before the table grows, and no slot is ever removed, so other voices
    // keep their indices. With sources {5, 0, 7} the new voice is 1.
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (!sources[i]) {
            sources[i] = source;
            return int(i);
        }
    sources.push_back(source);
    return int(sources.size() - 1);
}

void OpenAlBackend::DestroyVoice(int voice) {
    // Taken by reference, so that the zero written at the end marks the slot itself as free for
    // CreateVoice.
    ALuint& source = sources[std::size_t(voice)];
    alSourceStop(source);
    alDeleteSources(1, &source);
    source = 0;
}

// Returns 0 when the upload failed. That 0 is cached like a real name, so a bad clip is logged
// once and not tried again until ReleaseClip drops its entry.
unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    if (auto it = buffers.find(clip.id()); it != buffers.end()) return it->second;
    const std::vector<float>& data = clip.sampleData();
    std::vector<std::int16_t> pcm(data.size());
    // Clamping comes before scaling because a louder sample would not fit in 16 bits: 1.5 becomes
    // 32767, -1 becomes -32767 and 0.25 becomes 8192.
    std::transform(data.begin(), data.end(), pcm.begin(),
                   [](float s) { return std::int16_t(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(std::int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio: the sound \"" + clip.name() + "\" could not be loaded on the device");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    buffers.emplace(clip.id(), buffer);
    return buffer;
}

void OpenAlBackend::Play(int voice, const AudioClip& clip, float offset, const VoiceParams& params) {
    const ALuint source = sources[std::size_t(voice)];
    alSourceStop(source);
    // OpenAL lets a source change its buffer only while it is not playing or paused, hence the
    // stop first. If the clip has no buffer or no samples, the voice is left silent and detached
    // rather than holding its previous sound.
    alSourcei(source, AL_BUFFER, 0);
    const ALuint buffer = BufferFor(clip);
    if (!buffer || clip.samples() == 0) return;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    SetParams(voice, params);
    // An offset set on a source that is not playing takes effect at the next alSourcePlay, so it
    // has to come before that call.
    alSourcef(source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip.length()));
    alSourcePlay(source);
}

void OpenAlBackend::Stop(int voice) {
    // Detached too, so that the clip's buffer can be deleted once the clip goes.
    alSourceStop(sources[std::size_t(voice)]);
    alSourcei(sources[std::size_t(voice)], AL_BUFFER, 0);
}

void OpenAlBackend::SetPaused(int voice, bool paused) {
    const ALuint source = sources[std::size_t(voice)];
    ALint state = 0;
    // The state is checked because alSourcePlay resumes only a paused source; on a playing or
    // stopped one it would start again from the beginning.
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(source);
    if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlBackend::SetParams(int voice, const VoiceParams& params) {
    const ALuint source = sources[std::size_t(voice)];
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // OpenAL rejects a pitch of 0; the smallest positive one is as good as still.
    alSourcef(source, AL_PITCH, std::max(params.pitch, 1e-4f));
    // A voice can only be turned down from full level, while the listener's gain has no upper
    // limit here.
    alSourcef(source, AL_GAIN, std::clamp(params.gain, 0.0f, 1.0f));
}

bool OpenAlBackend::IsActive(int voice) {
    ALint state = 0;
    alGetSourcei(sources[std::size_t(voice)], AL_SOURCE_STATE, &state);
    // A paused voice counts as active; one that has ended or was never started does not.
    return state == AL_PLAYING || state == AL_PAUSED;
}

float OpenAlBackend::Time(int voice) {
    if (!IsActive(voice)) return 0;
    ALfloat seconds = 0;
    alGetSourcef(sources[std::size_t(voice)], AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::Seek(int voice, float seconds) {
    alSourcef(sources[std::size_t(voice)], AL_SEC_OFFSET, std::max(seconds, 0.0f));
}

void OpenAlBackend::ReleaseClip(std::uint64_t clipId) {
    // A clip that was never played has no entry and needs nothing. Voices still holding the clip
    // must be stopped first, since Stop detaches the buffer and OpenAL refuses to delete one in
    // use.
    auto it = buffers.find(clipId);
    if (it == buffers.end()) return;
    alDeleteBuffers(1, &it->second);
    buffers.erase(it);
}

void OpenAlBackend::SetListenerGain(float gain) {
    alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

} // namespace platform::detail
