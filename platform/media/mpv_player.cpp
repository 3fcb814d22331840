// The player on libmpv. libmpv's own threads only raise flags and wake the
// host; every libmpv call, event and frame is taken on the window thread
// (a pump task of the window system, and the waits of a synchronous open).
#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/audio/system_mixer.h"
#include "platform/media/media_player.h"
#include "platform/runtime/vb.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::media {

// The null output plays no sound but still keeps time, so the playback clock that Position reads
// runs on a machine without a sound server.
std::string DefaultAudioOutput() { return audio::SoundServerAvailable() ? "pulse" : "null"; }

// Anything holding "://" counts as a URL and passes unchanged. Other names become absolute against
// the current directory, with dots folded as text and no links followed: in /home, "a/../b.mp4"
// gives "/home/b.mp4". If that fails, the name is used as given.
std::string MpvLoadTarget(const std::string& path) {
    if (path.find("://") != std::string::npos) return path;
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

namespace {

constexpr const char* kVideoClass = "VyxVideoWindow";
constexpr std::uint32_t kVideoStyle = ui::WS_CHILD | ui::WS_VISIBLE | ui::WS_CLIPCHILDREN | ui::WS_CLIPSIBLINGS;

bool IsMouseOrKey(ui::MessageId m) {
    return (m >= ui::WM_MOUSEMOVE && m <= ui::WM_MOUSEWHEEL) || (m >= ui::WM_KEYDOWN && m <= ui::WM_CHAR) ||
           m == ui::WM_MOUSELEAVE;
}
// The wheel message is left out because, as in Win32, its point is already in screen coordinates.
// Key messages and mouse-leave carry no point at all.
bool HasClientPoint(ui::MessageId m) { return m >= ui::WM_MOUSEMOVE && m < ui::WM_MOUSEWHEEL; }

class MpvPlayer final : public MediaPlayer {
public:
    // A failure leaves mpv_ null, and Open then answers Failed. If only the render context fails,
    // render_ stays null and files still load, but Render draws nothing. The callbacks and the
    // pump task come last, when the handles they use are in place.
    explicit MpvPlayer(const MpvOptions& o) : options_(o) {
        sys_ = ui::WindowSystem::Current();
        host_ = sys_ ? &sys_->GetHost() : nullptr;
        mpv_ = mpv_create();
        if (!mpv_) return;
        const std::string ao = o.audioOutput.empty() ? DefaultAudioOutput() : o.audioOutput;
        // Several methods lean on these: keep-open leaves a finished file loaded so that
        // eof-reached can be read and Run can start it again, idle keeps the handle alive between
        // files, and pause makes a loaded file wait for Run.
        const std::pair<const char*, std::string> opts[] = {
            {"config", "no"}, {"load-scripts", "no"}, {"ytdl", "no"}, {"osc", "no"},
            {"input-default-bindings", "no"}, {"input-vo-keyboard", "no"}, {"terminal", "no"},
            {"sub-auto", "no"}, {"audio-file-auto", "no"}, {"audio-display", "no"}, {"keep-open", "yes"},
            {"hr-seek", "yes"}, {"keepaspect", "no"}, {"vo", "libmpv"}, {"ao", ao}, {"idle", "yes"},
            {"pause", "yes"}, {"osd-level", "0"}, {"video-sync", "audio"},
        };
        for (auto& [k, v] : opts) mpv_set_option_string(mpv_, k, v.c_str());
        if (o.untimed) {
            // The render API times frames by the playback clock whatever
            // "untimed" says: the clock runs at its fastest instead.
            mpv_set_option_string(mpv_, "untimed", "yes");
            // Set after the table, so "desync" replaces the "audio" given there for video-sync.
            // Without an audio track there is no sound for the clock to follow.
            mpv_set_option_string(mpv_, "aid", "no");
            mpv_set_option_string(mpv_, "video-sync", "desync");
            mpv_set_option_string(mpv_, "sw-fast", "yes");
        }
        if (mpv_initialize(mpv_) < 0) {
            mpv_terminate_destroy(mpv_);
            mpv_ = nullptr;
            return;
        }
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&render_, mpv_, params) < 0) render_ = nullptr;
        mpv_set_wakeup_callback(mpv_, &OnWake, this);
        if (render_) mpv_render_context_set_update_callback(render_, &OnFrame, this);
        if (sys_) task_ = sys_->AddPumpTask([this] { Service(); });
    }

    // The order matters. The pump task goes first so Service cannot run on a half-destroyed
    // player, and the window goes while its procedure can still use this object. libmpv requires
    // the render context to be freed before its handle is destroyed, and each callback is cleared
    // before its source goes.
    ~MpvPlayer() override {
        if (sys_ && task_) sys_->RemovePumpTask(task_);
        DestroyVideoWindow();
        if (render_) {
            mpv_render_context_set_update_callback(render_, nullptr, nullptr);
            mpv_render_context_free(render_);
        }
        if (mpv_) {
            mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
            mpv_terminate_destroy(mpv_);
        }
    }

    // Loading is asynchronous in libmpv, so this sends loadfile and then drains events until one
    // of them moves load_ out of Waiting. The pump runs between waits and may re-enter the player,
    // even with another Open; loadCount_ tells the outer call about that.
    OpenOutcome Open(const OpenRequest& request, const PumpFunction& pump) override {
        Stop();
        if (!mpv_) return OpenOutcome::Failed;
        if (request.path.empty()) return OpenOutcome::Failed;
        // Written on each open, so the hint for an earlier file does not carry over to this one.
        mpv_set_property_string(mpv_, "demuxer-lavf-format", request.containerHint.c_str());
        mpv_set_property_string(mpv_, "pause", "yes");
        const std::string target = MpvLoadTarget(request.path);
        // The path is one element of the argument array: no name acts as a
        // protocol or an option.
        const char* cmd[] = {"loadfile", target.c_str(), "replace", nullptr};
        // Both are set before the command, because Drain judges the coming events by them.
        load_ = LoadState::Waiting;
        started_ = false;
        if (mpv_command(mpv_, cmd) < 0) {
            load_ = LoadState::None;
            return OpenOutcome::Failed;
        }
        // A steady clock, so a change of the system time neither shortens nor stretches the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.openTimeoutMs);
        // Stop and Open both raise the count, so a value that differs after the pump means that
        // this load is no longer the current one.
        const std::uint64_t myLoad = ++loadCount_;
        while (load_ == LoadState::Waiting) {
            // Waits at most 5 ms for the first event, which keeps the pump turning while a slow
            // file opens.
            Drain(0.005);
            if (load_ != LoadState::Waiting) break;
            if (pump && !pump()) {
                // Stops only its own load: if the pump ran another Open, the state now belongs to
                // that file and must stay.
                if (loadCount_ == myLoad) StopPlayback();
                return OpenOutcome::Abandoned;
            }
            if (loadCount_ != myLoad) return OpenOutcome::Abandoned;  // a nested open took over
            if (std::chrono::steady_clock::now() >= end) {
                StopPlayback();
                return OpenOutcome::TimedOut;
            }
        }
        if (load_ != LoadState::Loaded) {
            StopPlayback();
            return OpenOutcome::Failed;
        }
        ReadFacts();
        return OpenOutcome::Loaded;
    }

    // Raising the count first makes an Open that is still waiting further up the stack return
    // Abandoned instead of waiting for a load that was dropped.
    void Stop() override {
        ++loadCount_;
        StopPlayback();
    }

    bool Loaded() const override { return load_ == LoadState::Loaded; }

    void Run() override {
        if (!Loaded()) return;
        // At the end of a kept-open file a run starts it again, as a graph does.
        if (Flag("eof-reached")) Seek(0);
        mpv_set_property_string(mpv_, "pause", "no");
        running_ = true;
    }
    void Pause() override {
        if (!mpv_) return;
        mpv_set_property_string(mpv_, "pause", "yes");
        running_ = false;
    }
    bool Running() const override { return running_; }

    double Duration() override { return Loaded() ? duration_ : 0; }
    double Position() override {
        if (!Loaded()) return 0;
        // The last clock reading can fall short of the end, so a finished file reports its full
        // duration; a caller comparing the two then sees them equal.
        if (Flag("eof-reached")) return duration_;
        // After a seek while paused, mpv counts the audio output's buffer as
        // played and reports a time that much short of the target (0.2 s with
        // the null output), also for the first moments of playing on; the
        // target holds until the clock passes it, so the time never runs back.
        if (heldPosition_ && !running_) return *heldPosition_;
        double p = 0;
        // The time can be unavailable for a moment; the last known position stands in for it, so
        // callers do not see a jump to 0.
        if (mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &p) < 0 || !std::isfinite(p)) return lastPos_;
        p = std::max(0.0, p);
        // With a target of 5.0, a clock at 4.8 still answers 5.0, and 5.1 releases the hold. A
        // clock at 3.5 is more than the slack behind, so it is believed and releases it too.
        if (heldPosition_) {
            if (p < *heldPosition_ && p > *heldPosition_ - kHeldSeekSlack) return *heldPosition_;
            heldPosition_.reset();
        }
        lastPos_ = p;
        return lastPos_;
    }
    // Negative times are clamped to 0; NaN and infinity are refused. "exact" asks for the very
    // time and not the nearest keyframe.
    bool Seek(double seconds) override {
        if (!Loaded() || !std::isfinite(seconds)) return false;
        const std::string t = vb::CStr(std::max(0.0, seconds));
        const char* cmd[] = {"seek", t.c_str(), "absolute+exact", nullptr};
        lastPos_ = std::max(0.0, seconds);
        if (mpv_command(mpv_, cmd) < 0) return false;
        // Only a paused seek holds its target; while running, the clock itself is reported.
        if (running_) heldPosition_.reset();
        else heldPosition_ = lastPos_;
        return true;
    }
    bool SetRate(double rate) override {
        // Written as !(rate > 0) so that NaN is refused along with zero and negative rates.
        if (!Loaded() || !(rate > 0)) return false;
        if (options_.untimed) rate = 100;  // mpv's fastest clock
        return mpv_set_property(mpv_, "speed", MPV_FORMAT_DOUBLE, &rate) >= 0;
    }

    std::int32_t Volume() const override { return volume_; }
    // Takes hundredths of a decibel from -10000 to 0, clamping the rest. For -600 the amplitude is
    // 10^(-0.3), about 0.501, and its cube root gives an mpv volume of about 79.4.
    bool SetVolume(std::int32_t v) override {
        if (!Loaded()) return false;
        volume_ = std::clamp(v, -10000, 0);
        // mpv's volume is cubic: 100 is 0 dB, the amplitude goes with its cube.
        double amplitude = std::pow(10.0, volume_ / 100.0 / 20.0);
        double mpvVolume = 100.0 * std::cbrt(amplitude);
        return mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &mpvVolume) >= 0;
    }
    std::int32_t Balance() const override { return balance_; }
    // The clamped value is in hundredths of a decibel. At 600 the left factor is about 0.501 and
    // the right stays 1, so one side is lowered and the other is never raised. At 0 no pan filter
    // is built and the filter chain is set empty.
    bool SetBalance(std::int32_t b) override {
        if (!Loaded()) return false;
        balance_ = std::clamp(b, -10000, 10000);
        std::string af;
        if (balance_ != 0) {
            // +b lowers the left channel by b/100 dB, -b the right one.
            double left = balance_ > 0 ? std::pow(10.0, -balance_ / 100.0 / 20.0) : 1.0;
            double right = balance_ < 0 ? std::pow(10.0, balance_ / 100.0 / 20.0) : 1.0;
            af = "lavfi=[pan=stereo|c0=" + vb::CStr(left) + "*c0|c1=" + vb::CStr(right) + "*c1]";
        }
        return mpv_set_property_string(mpv_, "af", af.c_str()) >= 0;
    }

    int VideoWidth() const override { return Loaded() ? width_ : 0; }
    int VideoHeight() const override { return Loaded() ? height_ : 0; }
    double PixelAspect() const override { return Loaded() ? pixelAspect_ : 1; }
    // In seconds: 25 frames per second give 0.04. It is 0 without a loaded file, a video track or
    // a known rate.
    double AverageTimePerFrame() const override { return Loaded() && fps_ > 0 ? 1.0 / fps_ : 0; }

    // Only stores the handles. The owner is used when the video window is created or returns from
    // full screen; the drain is looked up for each message, so a new one takes effect at once.
    void SetVideoOwner(ui::Hwnd owner, ui::Hwnd drain) override {
        owner_ = owner;
        drain_ = drain;
    }
    // Creates the video window on first use, so a file has none until it is placed. Fails for a
    // file without video or when the owner window is gone.
    bool SetVideoPosition(int left, int top, int width, int height) override {
        if (!Loaded() || width_ <= 0 || !sys_ || !sys_->IsWindow(owner_)) return false;
        if (!sys_->IsWindow(video_)) CreateVideoWindow();
        if (!sys_->IsWindow(video_)) return false;
        // The window covers the screen now, so the new place is only remembered, for
        // SetFullScreen(false) to apply.
        if (fullScreen_) {
            placeInOwner_ = ui::Rect::FromSize(left, top, std::max(0, width), std::max(0, height));
            return true;
        }
        sys_->MoveWindow(video_, left, top, std::max(0, width), std::max(0, height));
        frameWanted_ = true;  // the current frame again, at the new size
        // Draws now instead of at the next pump turn, so the resized window has its picture when
        // this returns.
        Service();
        return true;
    }
    ui::Hwnd VideoWindow() const override { return video_; }
    bool FullScreen() const override { return fullScreen_; }
    std::uint64_t FramesDrawn() const override { return framesDrawn_; }
    // Full screen: the video window becomes a top-level window over the whole
    // screen, and goes back into its owner at its old place afterwards.
    bool SetFullScreen(bool on) override {
        // Asking for the present state changes nothing and answers whether there is a video
        // window. It must not run the steps again: a second "on" would store the full-screen
        // rectangle as the place to return to.
        if (!sys_ || !sys_->IsWindow(video_) || on == fullScreen_) return sys_ && sys_->IsWindow(video_);
        if (on) {
            // Must be read before SetParent, while the rectangle is still relative to the owner.
            placeInOwner_ = sys_->RectInParent(video_);
            const ui::Size screen = sys_->ScreenSize();
            sys_->SetParent(video_, 0);
            sys_->SetWindowLong(video_, ui::GWL_STYLE, ui::WS_POPUP | ui::WS_VISIBLE);
            sys_->MoveWindow(video_, 0, 0, screen.cx, screen.cy);
            sys_->ShowWindow(video_, ui::SW_SHOW);
        } else {
            sys_->SetWindowLong(video_, ui::GWL_STYLE, kVideoStyle);
            sys_->SetParent(video_, owner_);
            sys_->MoveWindow(video_, placeInOwner_.left, placeInOwner_.top, placeInOwner_.Width(),
                             placeInOwner_.Height());
        }
        fullScreen_ = on;
        frameWanted_ = true;
        return true;
    }

private:
    // Open moves from None to Waiting, Drain moves on to Loaded or Failed, and StopPlayback
    // returns to None. Anything but None means that libmpv may hold a file that needs a stop.
    enum class LoadState { None, Waiting, Loaded, Failed };

    // Runs on a thread of libmpv, where calling back into libmpv is not allowed. It therefore only
    // sets the atomic flag and wakes the host; Service does the work later. The flag is set before
    // the wake, so the woken thread finds it.
    static void OnWake(void* self) {
        auto* p = static_cast<MpvPlayer*>(self);
        p->eventsWaiting_.store(true);
        if (p->host_) p->host_->Wake();
    }
    static void OnFrame(void* self) {
        auto* p = static_cast<MpvPlayer*>(self);
        p->frameWaiting_.store(true);
        if (p->host_) p->host_->Wake();
    }

    bool Flag(const char* name) const {
        int f = 0;
        return mpv_ && mpv_get_property(mpv_, name, MPV_FORMAT_FLAG, &f) >= 0 && f != 0;
    }
    // Turns a failed read or a non-finite value into 0, which ReadFacts takes as "unknown". It
    // does not test mpv_, so call it only with a live handle.
    double Number(const char* name) const {
        double d = 0;
        if (mpv_get_property(mpv_, name, MPV_FORMAT_DOUBLE, &d) < 0 || !std::isfinite(d)) return 0;
        return d;
    }

    // Unlike Stop, it leaves loadCount_ alone, so Open can clean up after its own load. Safe to
    // repeat: with nothing loaded, no command is sent and the fields just take their empty values
    // again.
    void StopPlayback() {
        running_ = false;
        heldPosition_.reset();
        fullScreen_ = false;
        DestroyVideoWindow();
        if (mpv_ && load_ != LoadState::None) {
            const char* cmd[] = {"stop", nullptr};
            mpv_command(mpv_, cmd);
            mpv_set_property_string(mpv_, "pause", "yes");
        }
        load_ = LoadState::None;
        duration_ = 0;
        width_ = height_ = 0;
        pixelAspect_ = 1;
        fps_ = 0;
        lastPos_ = 0;
        volume_ = 0;
        balance_ = 0;
    }

    // Called once after a load; the getters then answer from these fields without asking libmpv.
    // The track's own figures come first and the general properties fill in where they are
    // missing.
    void ReadFacts() {
        duration_ = Number("duration");
        width_ = static_cast<int>(Number("current-tracks/video/demux-w"));
        height_ = static_cast<int>(Number("current-tracks/video/demux-h"));
        if (width_ <= 0 || height_ <= 0) {
            width_ = static_cast<int>(Number("width"));
            height_ = static_cast<int>(Number("height"));
        }
        // Size is known in full or not at all: 640 by 0 becomes 0 by 0. A width_ of 0 then means
        // "no video" for the pixel aspect, the frame rate and SetVideoPosition.
        if (width_ <= 0 || height_ <= 0) width_ = height_ = 0;
        // The video window is stretched to the rectangle the control places
        // (keepaspect off), so the control needs the source's pixel shape.
        pixelAspect_ = Number("current-tracks/video/demux-par");
        if (pixelAspect_ <= 0) pixelAspect_ = Number("video-params/par");
        if (pixelAspect_ <= 0 || width_ == 0) pixelAspect_ = 1;
        fps_ = Number("current-tracks/video/demux-fps");
        if (fps_ <= 0) fps_ = Number("container-fps");
        if (width_ == 0) fps_ = 0;
    }

    // Takes libmpv's events, waiting up to `timeout` seconds for the first.
    void Drain(double timeout) {
        if (!mpv_) return;
        // Cleared before the queue is read. An event that arrives during the loop raises the flag
        // again and is taken by the next Service; clearing afterwards could lose that wake.
        eventsWaiting_.store(false);
        // Only the first wait may block. The later ones use 0 and empty the queue until
        // MPV_EVENT_NONE.
        for (mpv_event* e = mpv_wait_event(mpv_, timeout); e && e->event_id != MPV_EVENT_NONE;
             e = mpv_wait_event(mpv_, 0)) {
            switch (e->event_id) {
            case MPV_EVENT_START_FILE:
                started_ = true;
                break;
            case MPV_EVENT_FILE_LOADED:
                if (load_ == LoadState::Waiting) load_ = LoadState::Loaded;
                break;
            case MPV_EVENT_END_FILE:
                // Ends of earlier files arrive before this file has started.
                if (load_ == LoadState::Waiting && started_) load_ = LoadState::Failed;
                break;
            default:
                break;
            }
        }
    }

    // Runs as the pump task and directly after a placement. The exchange clears the frame flag
    // before libmpv is asked, so a frame announced meanwhile is kept for the next turn.
    void Service() {
        if (eventsWaiting_.load()) Drain(0);
        if (frameWaiting_.exchange(false) && render_) {
            if (mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME) frameWanted_ = true;
        }
        if (frameWanted_) Render();
    }

    void Render() {
        // Cleared even if nothing can be drawn, so a missing window causes no repeated attempts.
        // SetVideoPosition asks again once there is a window.
        frameWanted_ = false;
        if (!render_ || !sys_ || !sys_->IsWindow(video_)) return;
        ui::Surface* s = sys_->WindowSurface(video_);
        if (!s || s->Empty()) return;
        int size[2] = {s->Width(), s->Height()};
        std::size_t stride = static_cast<std::size_t>(s->Stride());
        char format[] = "bgr0";
        // The window thread never waits for a frame's display time: the
        // player's own thread times the frames.
        int noBlock = 0;
        // libmpv scales the frame to the given size and writes it straight into the window's
        // surface, so size, stride and format must describe that memory. The list must end with
        // the INVALID entry.
        mpv_render_param params[] = {{MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noBlock},
                                     {MPV_RENDER_PARAM_SW_SIZE, size},
                                     {MPV_RENDER_PARAM_SW_FORMAT, format},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, s->Bits()},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_render(render_, params) < 0) return;
        ++framesDrawn_;
        sys_->InvalidateRect(video_);
    }

    void CreateVideoWindow() {
        // Double clicks on the picture reach the drain window as its own.
        sys_->RegisterClass({kVideoClass, ui::CS_DBLCLKS, {}, 0xFF000000u});
        ui::CreateParams p;
        p.className = kVideoClass;
        p.style = kVideoStyle;
        p.parent = owner_;
        // The procedure captures this player, so the window must not outlive it; the destructor
        // sees to that.
        p.proc = [this](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) -> ui::LResult {
            return VideoProc(h, m, w, l);
        };
        video_ = sys_->CreateWindow(p);
    }
    void DestroyVideoWindow() {
        if (sys_ && video_ && sys_->IsWindow(video_)) sys_->DestroyWindow(video_);
        video_ = 0;
    }

    // Mouse and key messages over the video go on to the drain window.
    ui::LResult VideoProc(ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
        if (IsMouseOrKey(m) && drain_ && sys_->IsWindow(drain_)) {
            if (HasClientPoint(m)) {
                // Signed 16-bit halves keep points left of or above the window negative: 0xFFFF is
                // -1, not 65535. The point goes through screen coordinates because the two windows
                // may have different origins: with the video at (10, 20) inside the drain, (5, 5)
                // becomes (15, 25).
                ui::Point pt{static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
                ui::Point screen = sys_->ClientToScreen(h, pt);
                ui::Point there = sys_->ScreenToClient(drain_, screen);
                l = ui::MakeLParam(there.x, there.y);
            }
            return sys_->SendMessage(drain_, m, w, l);
        }
        return sys_->DefWindowProc(h, m, w, l);
    }

    MpvOptions options_;
    ui::WindowSystem* sys_ = nullptr;
    ui::Host* host_ = nullptr;
    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    std::uint32_t task_ = 0;
    // These two flags are the only members written from libmpv's threads, hence atomic. The rest
    // belongs to the window thread and has no lock.
    std::atomic<bool> eventsWaiting_{false};
    std::atomic<bool> frameWaiting_{false};
    bool frameWanted_ = false;
    LoadState load_ = LoadState::None;
    bool started_ = false;
    std::uint64_t loadCount_ = 0;
    bool running_ = false;
    bool fullScreen_ = false;
    double duration_ = 0;
    double lastPos_ = 0;
    std::optional<double> heldPosition_;  // a paused seek's target, until the clock passes it
    static constexpr double kHeldSeekSlack = 1.0;  // further behind is not the buffer: let go
    double fps_ = 0;
    int width_ = 0, height_ = 0;
    double pixelAspect_ = 1;
    std::int32_t volume_ = 0;
    std::int32_t balance_ = 0;
    ui::Hwnd owner_ = 0, drain_ = 0, video_ = 0;
    // Meaningful only in full screen: the rectangle, in the owner's coordinates, to go back to.
    ui::Rect placeInOwner_;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace

std::unique_ptr<MediaPlayer> CreateMpvPlayer(const MpvOptions& options) {
    return std::make_unique<MpvPlayer>(options);
}

}  // namespace vyx::platform::media
