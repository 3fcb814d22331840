/*
 * Holds the one sound device the process shares, opened at the first request; when Pulse gives
 * none, a silent device that reports success takes its place.
 */
#include "platform/audio/sound_device.h"

#include <mutex>

namespace vyx::platform::audio {

bool NullSoundDevice::Play(std::vector<std::uint8_t>, bool) { return true; }

bool RecordingSoundDevice::Play(std::vector<std::uint8_t> waveImage, bool async) {
    requests_.push_back({std::move(waveImage), async, false});
    return playResult_;
}

void RecordingSoundDevice::Stop() { requests_.push_back({{}, false, true}); }

namespace {

std::mutex gDeviceLock;
std::unique_ptr<SoundDevice> gDevice;

}  // namespace

SoundDevice& DefaultSoundDevice() {
    std::lock_guard lock(gDeviceLock);
    if (!gDevice) {
        gDevice = OpenPulseSoundDevice();
        if (!gDevice) gDevice = std::make_unique<NullSoundDevice>();
    }
    return *gDevice;
}

void SetDefaultSoundDevice(std::unique_ptr<SoundDevice> device) {
    std::unique_ptr<SoundDevice> old;
    {
        std::lock_guard lock(gDeviceLock);
        old = std::move(gDevice);
        gDevice = std::move(device);
    }
    // The old device is stopped and destroyed outside the lock, so a slow stop holds up no other
    // caller. After a null device was set, the next DefaultSoundDevice call opens one again.
    if (old) old->Stop();
}

}  // namespace vyx::platform::audio
