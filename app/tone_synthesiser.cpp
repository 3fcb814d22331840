/*
 * Builds a stereo tone in memory as a WAVE image, then writes and plays it on request. PlayTone
 * drives the work: SynthesiseChannel fills the interleaved sample buffer once per side, the header
 * and samples are packed little-endian, and the result moves into the one static image that
 * LastImage returns. The sound device, message pump and random source come from a shared
 * Environment with fallbacks. The device must be stopped before the image is replaced.
 */
#include "app/tone_synthesiser.h"

#include "platform/audio/sound_device.h"
#include "platform/runtime/vb.h"
#include "platform/ui/window_system.h"

#include <cmath>
#include <fstream>
#include <random>

namespace modSoundPlay {
namespace {

constexpr std::int32_t kRate = 44100;
constexpr std::int32_t kChannels = 2;
constexpr std::int32_t kBits = 16;

// The device pointer is borrowed and never deleted here, so it must stay valid for as long as it
// is set.
struct Environment {
    vyx::platform::audio::SoundDevice* device = nullptr;
    std::function<void()> pump;
    std::function<double()> random;
};

Environment& Env() {
    static Environment env;
    return env;
}

// The image is static rather than local to PlayTone because asynchronous playback can go on
// reading it after PlayTone has returned.
std::vector<std::uint8_t>& Image() {
    static std::vector<std::uint8_t> image;
    return image;
}

double NextRandom() {
    if (Env().random) return Env().random();
    // Seeded once, on the first call without a replacement source; later calls continue the same
    // sequence.
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}

void Pump() {
    if (Env().pump)
        Env().pump();
    else if (auto* windows = vyx::platform::ui::WindowSystem::Current())
        windows->DoEvents();
}

vyx::platform::audio::SoundDevice& Device() {
    return Env().device ? *Env().device : vyx::platform::audio::DefaultSoundDevice();
}

// Writes the lowest byte first whatever the host's byte order. The caller must have sized the
// buffer to hold at + 4 bytes.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// One channel of the tone into every other sample of `samples`.
void SynthesiseChannel(std::vector<std::int16_t>& samples, std::size_t channel, std::int64_t frames,
                       std::int32_t hz, double amplitude, std::int32_t code, bool fade) {
    // The sign is dropped and the frequency kept within 0 to 22050, half the sample rate; 22051
    // wraps to 0. Widening to 64 bits first lets the smallest 32-bit value be negated.
    const double f = double(std::llabs(std::int64_t(hz)) % 22051);
    // The mask keeps 15 bits, so 32767 stays as it is while 32768 becomes 0.
    double a = double(vyx::vb::CLng(amplitude) & 32767);
    const double omega = 8.0 * std::atan(1.0) * f;
    // A fade lowers the amplitude by an equal step per frame, reaching 0 after the last one. The
    // caller guarantees at least one frame, so the division is defined.
    const double decay = fade ? a / double(frames) : 0.0;
    // At 0 Hz there is no period to divide by, so the whole tone counts as one.
    const double period = f != 0.0 ? double(kRate) / f : double(frames);
    const double periodWhole = vyx::vb::Round(period);
    const double dt = 1.0 / double(kRate);
    // Time starts slightly below zero, so at a non-zero frequency the first sine value is negative
    // and a square wave opens on its low half.
    double t = -0.0000113378684807256;
    std::int16_t last = 0;
    for (std::int64_t i = 0; i < frames; ++i) {
        double v = 0.0;
        bool computed = true;
        switch (code) {
            case WaveSine: v = a * std::sin(omega * t); break;
            case WaveWhiteNoise: {
                const double r1 = NextRandom();
                const double r2 = NextRandom();
                v = (r1 - r2) * a;
                break;
            }
            case WaveSineWithNoise: v = a * std::sin(omega * t) * (1.0 - NextRandom() / 4.0); break;
            case WaveCubedSine: v = std::pow(std::sin(omega * t), 3) * a; break;
            case WaveSawtooth:
                // The position uses the rounded period, the slope the exact one. At 440 Hz the
                // period is 100.23 frames, so i runs from 0 to 99 and v climbs from -a to about
                // 0.98a.
                v = (2.0 * a / period) * double(vyx::vb::Mod(double(i), periodWhole)) - a;
                break;
            case WaveSquare: {
                const double s = std::sin(omega * t);
                v = a * double((s > 0) - (s < 0));
                break;
            }
            default: computed = false; break;  // negative codes: silence
        }
        if (computed) {
            // A value outside the 16-bit range keeps the sample before it.
            if (std::isfinite(v) && v > -32768.5 && v < 32767.5) last = vyx::vb::CInt(v);
            // Frames are interleaved: frame 3 of channel 1 lands at index 7.
            samples[std::size_t(i) * kChannels + channel] = last;
        }
        t += dt;
        a -= decay;
    }
}

}  // namespace

std::int32_t FourCC(std::string_view code) {
    std::uint32_t result = 0;
    for (int i = 3; i >= 0; --i) {
        // A code shorter than four characters leaves its upper bytes 0; characters after the
        // fourth are ignored.
        const std::uint8_t c = std::size_t(i) < code.size() ? std::uint8_t(code[std::size_t(i)]) : 0;
        result = result * 256u + c;
    }
    return std::int32_t(result);
}

const std::vector<std::uint8_t>& LastImage() { return Image(); }

void SetSoundDevice(vyx::platform::audio::SoundDevice* device) { Env().device = device; }
void SetMessagePump(std::function<void()> pump) { Env().pump = std::move(pump); }
void SetRandomSource(std::function<double()> random) { Env().random = std::move(random); }

void PlayTone(std::int32_t leftHz, double leftAmplitude, std::int32_t rightHz, double rightAmplitude,
              float seconds, std::int32_t waveform, bool fade, const std::string& wavePath, bool play,
              bool playAsync) {
    Pump();
    const double length = std::fabs(double(seconds));
    std::int64_t frames = std::isfinite(length) ? vyx::vb::CLngLng(length * kRate) : 0;
    // A length of zero or one that is not finite still makes one frame, which keeps the fade
    // division and the buffer valid.
    if (frames == 0) frames = 1;
    // The header's data size is a signed 32-bit count: a longer sound cannot
    // be described, so nothing is made.
    if (frames >= kMaxToneFrames) return;
    const std::int32_t code = std::int32_t(vyx::vb::Mod(std::int64_t(waveform), std::int64_t(6)));

    std::vector<std::int16_t> samples(std::size_t(frames) * kChannels, 0);
    SynthesiseChannel(samples, 0, frames, leftHz, leftAmplitude, code, fade);
    SynthesiseChannel(samples, 1, frames, rightHz, rightAmplitude, code, fade);

    // Half a second is 22050 frames, so 2 * 22050 * 16 / 8 = 88200 bytes.
    const std::uint32_t dataSize = std::uint32_t(kChannels * frames * kBits / 8);
    const std::int32_t blockAlign = kChannels * kBits / 8;
    std::vector<std::uint8_t> image(44 + std::size_t(dataSize));
    Put32(image, 0, std::uint32_t(FourCC("RIFF")));
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    Put32(image, 4, dataSize + 36);
    Put32(image, 8, std::uint32_t(FourCC("WAVE")));
    Put32(image, 12, std::uint32_t(FourCC("fmt ")));
    Put32(image, 16, 16);
    Put16(image, 20, 1);
    Put16(image, 22, kChannels);
    Put32(image, 24, kRate);
    Put32(image, 28, std::uint32_t(blockAlign * kRate));
    Put16(image, 32, std::uint16_t(blockAlign));
    Put16(image, 34, kBits);
    Put32(image, 36, std::uint32_t(FourCC("data")));
    Put32(image, 40, dataSize);
    for (std::size_t i = 0; i < samples.size(); ++i)
        Put16(image, 44 + 2 * i, std::uint16_t(samples[i]));
    samples = {};

    // A sound still playing from the old image ends before the image changes.
    Device().Stop();
    Image() = std::move(image);

    Pump();
    if (!wavePath.empty()) {
        std::ofstream out(wavePath, std::ios::binary | std::ios::trunc);
        // A file that cannot be opened is passed over, and playback still follows.
        if (out) out.write(reinterpret_cast<const char*>(Image().data()), std::streamsize(Image().size()));
    }
    if (play) Device().Play(Image(), playAsync);
}

}  // namespace modSoundPlay
