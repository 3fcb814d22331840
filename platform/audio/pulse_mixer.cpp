// The master volume on PulseAudio: every request runs a private main loop
// until its answer arrives, bounded in time, so no call can hang the window
// thread when the server stops answering.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>

#include "platform/audio/system_mixer.h"

namespace vyx::platform::audio {
namespace {

// Milliseconds allowed for each single wait, not for a whole request: SetMasterValue waits for the
// connection, the sink query and the volume change, so it can take up to about 6 s.
constexpr int kAnswerMs = 2000;

// One short-lived connection with its own loop. Replies and callbacks are handled only while
// RunUntil turns the loop, on the caller's thread, so the callbacks need no lock. If a constructor
// step fails, Ready() stays false.
class PulseConnection {
public:
    explicit PulseConnection(const std::string& server) {
        loop_ = pa_mainloop_new();
        if (!loop_) return;
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "VYX");
        if (!context_) return;
        if (pa_context_connect(context_, server.empty() ? nullptr : server.c_str(), PA_CONTEXT_NOAUTOSPAWN,
                               nullptr) < 0)
            return;
        // The wait also ends on a failed or terminated state, so a refused connection is reported
        // without using up the time limit; the second check tells that case from READY.
        ready_ = RunUntil([&] {
            pa_context_state_t s = pa_context_get_state(context_);
            return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
        }) && pa_context_get_state(context_) == PA_CONTEXT_READY;
    }
    ~PulseConnection() {
        // The context uses the loop's API, so it has to go before the loop; the null checks cover
        // a constructor that returned early.
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_) pa_mainloop_free(loop_);
    }
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    bool Ready() const { return ready_; }
    pa_context* Context() { return context_; }

    template <typename Done>
    bool RunUntil(Done done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            // The timeout is in microseconds: a poll sleeps at most 10 ms, so the deadline is
            // checked again even when the server sends nothing.
            if (pa_mainloop_prepare(loop_, 10000) < 0 || pa_mainloop_poll(loop_) < 0 ||
                pa_mainloop_dispatch(loop_) < 0)
                return false;
        }
        return true;
    }
    // Waits for an operation; false on time-out (the operation is cancelled).
    bool Wait(pa_operation* op) {
        if (!op) return false;
        bool ok = RunUntil([&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
        // Cancelling guarantees that the callback will not run later, when the answer it writes to
        // on the caller's stack is gone.
        if (!ok) pa_operation_cancel(op);
        pa_operation_unref(op);
        return ok;
    }

private:
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool ready_ = false;
};

struct SinkAnswer {
    bool found = false;
    std::string description;
    pa_cvolume volume{};
};

void OnSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* a = static_cast<SinkAnswer*>(data);
    // The library calls once with the sink and again with eol set to mark the end, or with a
    // negative eol on error, which leaves found false. The info is valid only during the call,
    // hence the copies.
    if (eol || !info) return;
    a->found = true;
    a->description = info->description ? info->description : "";
    a->volume = info->volume;
}

void OnSuccess(pa_context*, int success, void* data) { *static_cast<int*>(data) = success; }

class PulseMixer final : public SystemMixer {
public:
    explicit PulseMixer(std::string server) : server_(std::move(server)) {}

    std::optional<VolumeBounds> MasterControl() override {
        if (!Sink()) return std::nullopt;
        return VolumeBounds{0, PA_VOLUME_NORM};
    }
    std::optional<std::uint32_t> MasterValue() override {
        auto s = Sink();
        if (!s) return std::nullopt;
        // The loudest channel stands for the whole sink: 30000 left and 50000 right read as 50000.
        return pa_cvolume_max(&s->volume);
    }
    bool SetMasterValue(std::uint32_t value) override {
        PulseConnection c(server_);
        if (!c.Ready()) return false;
        SinkAnswer a;
        if (!c.Wait(pa_context_get_sink_info_by_name(c.Context(), "@DEFAULT_SINK@", &OnSink, &a)) || !a.found)
            return false;
        // The volume just read supplies the sink's channel count. Every channel then gets the same
        // value, capped at PA_VOLUME_MAX; a count of 0 becomes 1 because pa_cvolume_set does not
        // accept 0.
        pa_cvolume v = a.volume;
        pa_cvolume_set(&v, v.channels ? v.channels : 1, std::min<std::uint32_t>(value, PA_VOLUME_MAX));
        int ok = 0;
        if (!c.Wait(pa_context_set_sink_volume_by_name(c.Context(), "@DEFAULT_SINK@", &v, &OnSuccess, &ok)))
            return false;
        return ok != 0;
    }
    std::string Name() override {
        auto s = Sink();
        return s ? s->description : "";
    }

private:
    std::optional<SinkAnswer> Sink() {
        PulseConnection c(server_);
        if (!c.Ready()) return std::nullopt;
        SinkAnswer a;
        if (!c.Wait(pa_context_get_sink_info_by_name(c.Context(), "@DEFAULT_SINK@", &OnSink, &a)) || !a.found)
            return std::nullopt;
        return a;
    }
    std::string server_;
};

}  // namespace

bool SoundServerAvailable() {
    PulseConnection c({});
    return c.Ready();
}

std::unique_ptr<SystemMixer> OpenPulseMixer(const std::string& server) {
    // This connection only tests whether a server answers; the mixer keeps just the name and
    // connects again for each request.
    PulseConnection c(server);
    if (!c.Ready()) return nullptr;
    return std::make_unique<PulseMixer>(server);
}

namespace {

// The player asks for its mixer when it is made, with the window: the sound
// library is loaded and the server asked only when the volume is first used.
class FirstUseMixer final : public SystemMixer {
public:
    std::optional<VolumeBounds> MasterControl() override { return Chosen().MasterControl(); }
    std::optional<std::uint32_t> MasterValue() override { return Chosen().MasterValue(); }
    bool SetMasterValue(std::uint32_t value) override { return Chosen().SetMasterValue(value); }
    std::string Name() override { return Chosen().Name(); }

private:
    SystemMixer& Chosen() {
        if (!chosen_) chosen_ = OpenPulseMixer();
        // The choice is made once: after a failed first attempt NullMixer stays for the life of
        // this object, even if a server starts later.
        if (!chosen_) chosen_ = std::make_unique<NullMixer>();
        return *chosen_;
    }
    std::unique_ptr<SystemMixer> chosen_;
};

}  // namespace

std::unique_ptr<SystemMixer> OpenSystemMixer() { return std::make_unique<FirstUseMixer>(); }

}  // namespace vyx::platform::audio
