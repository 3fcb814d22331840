/*
 * Simulates playback without decoding anything. Open picks the scripted facts for a path, and the
 * position is computed from base_, the time since since_ and the rate. Whatever changes the rate,
 * position or running state while playing must call Settle first, so that time already elapsed is
 * counted under the old state. Calls are recorded before their checks, so refused ones appear in
 * the list too.
 */
#include "platform/media/fake_media_player.h"

#include <algorithm>

#include "platform/runtime/vb.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::media {

// Without a window system the clock stands at 0 and the position does not advance.
std::uint32_t FakeMediaPlayer::Now() const {
    ui::WindowSystem* s = ui::WindowSystem::Current();
    return s ? s->GetHost().TickCount() : 0;
}

void FakeMediaPlayer::Settle() {
    if (running_) {
        std::uint32_t now = Now();
        // The unsigned difference stays right when the tick count wraps. 250 ms at rate 2 adds 0.5
        // seconds.
        base_ += static_cast<double>(now - since_) / 1000.0 * rate_;
        since_ = now;
    }
    // Reaching the duration holds the position there but leaves running_ set.
    base_ = std::clamp(base_, 0.0, loaded_ ? media_.duration : 0.0);
}

OpenOutcome FakeMediaPlayer::Open(const OpenRequest& request, const PumpFunction& pump) {
    // Stopping first records "Stop" ahead of "Open" and leaves nothing loaded if this open fails
    // or is abandoned.
    Stop();
    calls_.push_back("Open " + request.path + (request.containerHint.empty() ? "" : " " + request.containerHint));
    lastRequest_ = request;
    auto it = script_.find(request.path);
    // A path not in the script pumps once and then fails.
    FakeMedia m = it == script_.end() ? FakeMedia{0, 0, 0, 0, OpenOutcome::Failed, 1, 1} : it->second;
    for (int i = 0; i < m.pumpsBeforeAnswer; ++i)
        if (pump && !pump()) return OpenOutcome::Abandoned;
    if (m.outcome != OpenOutcome::Loaded) return m.outcome;
    media_ = m;
    loaded_ = true;
    base_ = 0;
    return OpenOutcome::Loaded;
}

// Rate, volume and balance are not reset, so they carry over to the next file.
void FakeMediaPlayer::Stop() {
    calls_.push_back("Stop");
    loaded_ = false;
    running_ = false;
    base_ = 0;
    fullScreen_ = false;
}

void FakeMediaPlayer::Run() {
    calls_.push_back("Run");
    // Restarting since_ while running would lose the time not yet folded into base_.
    if (!loaded_ || running_) return;
    running_ = true;
    since_ = Now();
}

void FakeMediaPlayer::Pause() {
    calls_.push_back("Pause");
    Settle();
    running_ = false;
}

double FakeMediaPlayer::Position() {
    if (!loaded_) return 0;
    Settle();
    return base_;
}

bool FakeMediaPlayer::Seek(double seconds) {
    calls_.push_back("Seek " + vb::CStr(seconds));
    if (!loaded_) return false;
    // Moves since_ up to now, so time before the seek is not added to the new position.
    Settle();
    base_ = std::clamp(seconds, 0.0, media_.duration);
    return true;
}

bool FakeMediaPlayer::SetRate(double rate) {
    calls_.push_back("Rate " + vb::CStr(rate));
    if (!loaded_) return false;
    // Time played so far is folded in at the old rate before the new one applies.
    Settle();
    rate_ = rate;
    return true;
}

bool FakeMediaPlayer::SetVolume(std::int32_t v) {
    calls_.push_back("Volume " + std::to_string(v));
    if (!loaded_) return false;
    volume_ = std::clamp(v, -10000, 0);
    return true;
}

bool FakeMediaPlayer::SetBalance(std::int32_t b) {
    calls_.push_back("Balance " + std::to_string(b));
    if (!loaded_) return false;
    balance_ = std::clamp(b, -10000, 10000);
    return true;
}

void FakeMediaPlayer::SetVideoOwner(ui::Hwnd, ui::Hwnd) { calls_.push_back("Owner"); }

bool FakeMediaPlayer::SetVideoPosition(int left, int top, int width, int height) {
    calls_.push_back("Position " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) +
                     " " + std::to_string(height));
    // Media of width 0 has no picture to place, so the call is refused.
    return loaded_ && media_.width > 0;
}

bool FakeMediaPlayer::SetFullScreen(bool on) {
    calls_.push_back(std::string("FullScreen ") + (on ? "1" : "0"));
    if (!loaded_ || media_.width == 0) return false;
    fullScreen_ = on;
    return true;
}

}  // namespace vyx::platform::media
