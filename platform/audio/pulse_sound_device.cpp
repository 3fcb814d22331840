// PulseAudio playback through libpulse-simple. The simple API blocks while it
// writes, so an asynchronous sound is written by one worker that owns its own
// copy of the image; Stop (and every new sound) ends that worker first.
#include "platform/audio/sound_device.h"
#include "platform/audio/wave_image.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <thread>

namespace vyx::platform::audio {
namespace {

constexpr const char* kClientName = "VYX";
constexpr std::size_t kWriteBlock = 4096;

std::optional<pa_sample_spec> SpecOf(const WaveLayout& w) {
    pa_sample_spec spec{};
    switch (w.bitsPerSample) {
        case 8: spec.format = PA_SAMPLE_U8; break;
        case 16: spec.format = PA_SAMPLE_S16LE; break;
        case 24: spec.format = PA_SAMPLE_S24LE; break;
        case 32: spec.format = PA_SAMPLE_S32LE; break;
        default: return std::nullopt;
    }
    spec.rate = w.sampleRate;
    if (w.channels > PA_CHANNELS_MAX) return std::nullopt;
    spec.channels = std::uint8_t(w.channels);
    if (!pa_sample_spec_valid(&spec)) return std::nullopt;
    return spec;
}

pa_simple* Connect(const std::string& server, const pa_sample_spec& spec) {
    int error = 0;
    return pa_simple_new(server.empty() ? nullptr : server.c_str(), kClientName, PA_STREAM_PLAYBACK,
                         nullptr, "sound", &spec, nullptr, nullptr, &error);
}

class PulseSoundDevice final : public SoundDevice {
public:
    explicit PulseSoundDevice(std::string server) : server_(std::move(server)) {}
    ~PulseSoundDevice() override { Stop(); }

    bool Play(std::vector<std::uint8_t> waveImage, bool async) override {
        Stop();
        const auto layout = ParseWaveImage(waveImage);
        if (!layout) return false;
        const auto spec = SpecOf(*layout);
        if (!spec) return false;
        pa_simple* stream = Connect(server_, *spec);
        if (!stream) return false;
        stop_ = false;
        if (!async) return WriteAll(stream, waveImage, *layout, stop_);
        worker_ = std::thread([this, stream, image = std::move(waveImage), l = *layout] {
            WriteAll(stream, image, l, stop_);
        });
        return true;
    }

    void Stop() override {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
    }

    std::string Name() const override { return "pulse"; }

private:
    // Writes the samples block by block, then waits for the server to play
    // them out; a stop request flushes what is queued instead. Frees stream.
    static bool WriteAll(pa_simple* stream, const std::vector<std::uint8_t>& image,
                         const WaveLayout& l, const std::atomic<bool>& stop) {
        int error = 0;
        bool ok = true;
        std::size_t done = 0;
        while (ok && done < l.dataSize && !stop) {
            const std::size_t n = std::min(kWriteBlock, l.dataSize - done);
            ok = pa_simple_write(stream, image.data() + l.dataOffset + done, n, &error) == 0;
            done += n;
        }
        if (stop)
            pa_simple_flush(stream, &error);
        else if (ok)
            ok = pa_simple_drain(stream, &error) == 0;
        pa_simple_free(stream);
        return ok;
    }

    std::string server_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
};

}  // namespace

std::unique_ptr<SoundDevice> OpenPulseSoundDevice(const std::string& server) {
    // A short probe connection tells whether a server answers at all.
    const pa_sample_spec probe{PA_SAMPLE_S16LE, 44100, 2};
    pa_simple* s = Connect(server, probe);
    if (!s) return nullptr;
    pa_simple_free(s);
    return std::make_unique<PulseSoundDevice>(server);
}

}  // namespace vyx::platform::audio
