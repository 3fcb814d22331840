// PulseAudio recording of the default output's monitor through
// libpulse-simple. Its reads block, so one worker reads block after block and
// keeps the newest; the caller only copies it.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/audio/sound_capture.h"

namespace vyx::platform::audio {
namespace {

// 2 × 1024 samples of 2 bytes make 4096 bytes, about 23 ms of sound at 44.1 kHz.
constexpr std::uint32_t kBlockBytes = sizeof(CaptureBlock);

pa_simple* ConnectRecord(const std::string& server) {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = kCaptureRate;
    spec.channels = 2;
    pa_buffer_attr attr{};
    // The value -1 leaves a field to the server's default; for recording it is fragsize that sets
    // the size of the pieces delivered.
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(-1);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = kBlockBytes;  // blocks arrive as they are recorded, not in large lumps
    int error = 0;
    return pa_simple_new(server.empty() ? nullptr : server.c_str(), "VYX", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                         "spectrum", &spec, nullptr, &attr, &error);
}

// open_ belongs to the calling thread and the worker never touches it; mutex_ guards newest_,
// fresh_ and failed_ while the worker runs, and stop_ is atomic because the worker tests it
// without the lock.
class PulseSoundCapture final : public SoundCapture {
public:
    explicit PulseSoundCapture(std::string server) : server_(std::move(server)) {}
    ~PulseSoundCapture() override { Close(); }

    bool HasDevice() override {
        if (open_) return true;
        pa_simple* s = ConnectRecord(server_);
        if (!s) return false;
        pa_simple_free(s);
        return true;
    }

    bool Open() override {
        if (open_) return false;
        pa_simple* s = ConnectRecord(server_);
        if (!s) return false;
        // The flags are reset before the thread exists, so no lock is needed, and a block left
        // from an earlier session is not handed out.
        stop_ = false;
        failed_ = false;
        fresh_ = false;
        worker_ = std::thread([this, s] { Record(s); });
        open_ = true;
        return true;
    }

    bool IsOpen() const override { return open_; }

    CaptureRead ReadNewest(CaptureBlock& out) override {
        if (!open_) return CaptureRead::Failed;
        std::lock_guard<std::mutex> lock(mutex_);
        // An unread block goes out before a failure is reported. After a failure open_ stays true,
        // so Close must come before Open can succeed again.
        if (fresh_) {
            out = newest_;
            fresh_ = false;
            return CaptureRead::Fresh;
        }
        return failed_ ? CaptureRead::Failed : CaptureRead::NoneYet;
    }

    bool Close() override {
        if (!open_) return false;
        stop_ = true;
        // The worker sees stop_ only between reads, so the join lasts until the read in progress
        // returns.
        if (worker_.joinable()) worker_.join();
        open_ = false;
        return true;
    }

private:
    // Frees the stream when it ends; a failed read ends it for good.
    void Record(pa_simple* s) {
        CaptureBlock block;
        int error = 0;
        while (!stop_) {
            // The read blocks outside the lock and fills a local buffer, so ReadNewest waits only
            // for the copy of a finished block.
            if (pa_simple_read(s, block.data(), kBlockBytes, &error) < 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                failed_ = true;
                break;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            newest_ = block;
            fresh_ = true;
        }
        pa_simple_free(s);
    }

    std::string server_;
    bool open_ = false;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    CaptureBlock newest_{};
    bool fresh_ = false;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<SoundCapture> CreatePulseCapture(const std::string& server) {
    return std::make_unique<PulseSoundCapture>(server);
}

}  // namespace vyx::platform::audio
