// Playing a sound held as a RIFF/WAVE image in memory. The real device plays
// through the PulseAudio server; where no server runs the program falls back
// to a null device that accepts every sound and plays nothing, so a missing
// sound server never becomes an error the user sees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vyx::platform::audio {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Plays the WAVE image. Synchronous play returns when the sound has ended;
    // asynchronous play returns at once (the device keeps its own copy). A
    // sound still playing is stopped first. False when the image cannot be
    // played (not a PCM WAVE, or the server refused it).
    virtual bool Play(std::vector<std::uint8_t> waveImage, bool async) = 0;
    // Stops a sound still playing; nothing when none plays.
    virtual void Stop() = 0;
    virtual std::string Name() const = 0;
};

// Accepts everything, plays nothing.
class NullSoundDevice final : public SoundDevice {
public:
    bool Play(std::vector<std::uint8_t> waveImage, bool async) override;
    void Stop() override {}
    std::string Name() const override { return "null"; }
};

// Test double: keeps every request in order.
class RecordingSoundDevice final : public SoundDevice {
public:
    struct Request {
        std::vector<std::uint8_t> image;  // empty for a Stop
        bool async = false;
        bool stop = false;
    };
    bool Play(std::vector<std::uint8_t> waveImage, bool async) override;
    void Stop() override;
    std::string Name() const override { return "recording"; }

    const std::vector<Request>& Requests() const { return requests_; }
    // Answer of later Play calls (to test callers that ignore failures).
    void SetPlayResult(bool ok) { playResult_ = ok; }

private:
    std::vector<Request> requests_;
    bool playResult_ = true;
};

// The PulseAudio device, or nothing when no sound server can be reached.
// `server` empty means the default server of the session.
std::unique_ptr<SoundDevice> OpenPulseSoundDevice(const std::string& server = {});

// The program's sound device: PulseAudio when a server answers at the first
// use, else the null device. Tests replace it with SetDefaultSoundDevice.
SoundDevice& DefaultSoundDevice();
// Replaces the program's device; nullptr restores the automatic choice.
void SetDefaultSoundDevice(std::unique_ptr<SoundDevice> device);

}  // namespace vyx::platform::audio
