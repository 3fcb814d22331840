// Short stereo tones (the end-of-work beep): 16-bit PCM at 44100 Hz wrapped in
// a RIFF/WAVE image, optionally written to a file and played from memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::audio {
class SoundDevice;
}

namespace modSoundPlay {

// Waveform codes (after `waveform mod 6`; a negative code gives silence).
enum ToneWaveform : std::int32_t {
    WaveSine = 0,
    WaveWhiteNoise = 1,
    WaveSineWithNoise = 2,
    WaveCubedSine = 3,
    WaveSawtooth = 4,
    WaveSquare = 5,
};

// Synthesises the tone, keeps its image (LastImage), writes it to `wavePath`
// when that is not empty and plays it when `play` is true. Failures are
// skipped step by step; nothing is reported.
void PlayTone(std::int32_t leftHz, double leftAmplitude, std::int32_t rightHz, double rightAmplitude,
              float seconds, std::int32_t waveform, bool fade, const std::string& wavePath, bool play,
              bool playAsync);

// The four characters packed first-in-lowest-byte, so that written
// little-endian the code spells the text ("RIFF" -> 0x46464952).
std::int32_t FourCC(std::string_view code);

// The image of the last PlayTone (44-byte header and the frames).
const std::vector<std::uint8_t>& LastImage();

// Frames above this count would overflow the header's 32-bit data size.
inline constexpr std::int64_t kMaxToneFrames = std::int64_t(1) << 26;

// What the routine works with; tests replace each. A null device means the
// platform's default sound device; an empty pump runs the window system's
// DoEvents (when one exists); the random
// source gives numbers uniform in [0, 1).
void SetSoundDevice(vyx::platform::audio::SoundDevice* device);
void SetMessagePump(std::function<void()> pump);
void SetRandomSource(std::function<double()> random);

}  // namespace modSoundPlay
