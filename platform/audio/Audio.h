// Audio: the sound device the whole game plays through. Open() takes the system's default output device;
// with none the game runs silently (said once in the log) on a device that keeps time but plays nothing.
// Tests open a loopback device and Render what was played. Sources pick up changes once per frame in
// Update(), which the main loop calls after the frame's LateUpdate.
#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <vector>

namespace platform {

class AudioSource;
namespace detail {
class IAudioBackend;
}

class Audio {
public:
    enum class DeviceKind { None, Output, Silent, Loopback };

    /// The default output device, or the silent device when none opens. Closes any device open before.
    static void Open();
    /// The silent device (headless runs, tools).
    static void OpenSilent();
    /// A loopback device mixing stereo float at `frequency` samples per second (tests).
    static Status OpenLoopback(int frequency = 48000);
    /// Stops every source and closes the device (sources keep their settings and play again after the next
    /// Open only when told to).
    static void Close();
    static DeviceKind deviceKind();

    /// Once per frame: applies the sources' loop, pitch and volume and the listener's volume, frees
    /// finished one-shot voices, and moves the silent device's clock on by the frame's real time.
    static void Update();

    /// Loopback only: mixes the next `frames` frames into interleaved stereo samples (left, right, ...).
    static std::vector<float> Render(int frames);

    // For AudioSource and AudioClip.
    /// The open device, opening the silent one (without a word) if nothing was opened yet.
    static detail::IAudioBackend& backend();
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void ReleaseClip(std::uint64_t clipId);
};

} // namespace platform
