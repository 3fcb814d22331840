// Position, play range, cut points, speed, balance and volume.
#include <cmath>

#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

double ctlDSPlayer::Position() const {
    auto* self = const_cast<ctlDSPlayer*>(this);
    // Reads the live position from the backend, not s_.Position, which holds the last value set or
    // ticked.
    return s_.Status != StatusClosed ? self->GraphPosition() : 0;
}

void ctlDSPlayer::SetPosition(double value) {
    // The comparison is with the last recorded position, so asking for that same value again does
    // nothing, not even a mark.
    if (std::isnan(value) || value == s_.Position) return;
    if (value < 0) value = 0;
    auto alive = alive_;
    bool apply = true;
    if (s_.Status != StatusClosed && media_ && media_->Loaded()) {
        const double D = GraphDuration();
        if (value > D) {
            // Going past the end while playing counts as reaching it: repeat from PositionStart or
            // close. When not playing, the value is cut to the duration instead. Only the cut
            // value is stored and sought.
            if (s_.Status == StatusPlaying) {
                apply = false;
                if (s_.Repeat) media_->Seek(s_.PositionStart);
                else CloseFile();
                if (!*alive) return;
            } else {
                value = D;
            }
        }
    }
    if (apply) {
        s_.Position = value;
        if (media_ && media_->Loaded()) media_->Seek(value);
        // With the timer running the next tick draws the overlay; with it stopped, as in a pause
        // without fading, it has to be drawn here.
        if (!tmrPlayTimer.Enabled() && (s_.Status == StatusPlaying || s_.Status == StatusPaused) && s_.Refresh)
            DrawPlaybackOverlay(false);
    }
    Mark("Position");
}

void ctlDSPlayer::SetPositionStart(double value) {
    s_.PositionStart = value;
    // Seeks to the new start before the overlay is drawn, so the drawing follows the chosen point.
    if (media_ && media_->Loaded()) media_->Seek(value);
    DrawPlaybackOverlay(false);
    if (media_ && media_->Loaded()) media_->Pause();
    Mark("PositionStart");
}

void ctlDSPlayer::SetPositionEnd(double value) {
    // 0 or less switches the end off, since PlayTick tests it only when it is above 0.
    s_.PositionEnd = value;
    if (media_ && media_->Loaded()) media_->Seek(value);
    DrawPlaybackOverlay(false);
    if (media_ && media_->Loaded()) media_->Pause();
    Mark("PositionEnd");
}

namespace {
double NotNegative(double v) { return v >= 0 ? v : 0; }  // NaN too becomes 0
}  // namespace

// A cut point moved: the overlay and PlayStatus while media plays, then
// TagChange, then the mark (unless a handler destroyed the player).
void ctlDSPlayer::AfterTagPointSet(const char* key) {
    auto alive = alive_;
    if (s_.Refresh && (s_.Status == StatusPlaying || s_.Status == StatusPaused)) {
        DrawPlaybackOverlay(false);
        PlayStatus(GraphPosition(), GraphDuration(), s_.Status, s_.SetTagStart, s_.SetTagEnd);
        if (!*alive) return;
    }
    TagChange();
    if (!*alive) return;
    Mark(key);
}

void ctlDSPlayer::SetSetTagStart(double value) {
    s_.SetTagStart = NotNegative(value);
    AfterTagPointSet("SetTagStart");
}

void ctlDSPlayer::SetSetTagEnd(double value) {
    s_.SetTagEnd = NotNegative(value);
    AfterTagPointSet("SetTagEnd");
}

void ctlDSPlayer::ClampTagPoints() {
    // With nothing loaded, both cut points end up at 0.
    const bool known = media_ && media_->Loaded();
    // A duration that is not a number clamps as none.
    const double D = known && std::isfinite(GraphDuration()) ? GraphDuration() : 0;
    // Written as a negated range so that NaN fails it too. For a duration of 100, an end of 0 or
    // 150 becomes 100.
    if (!(s_.SetTagEnd > 0 && s_.SetTagEnd <= D)) s_.SetTagEnd = D;
    // For a duration of 100, a start of 120 becomes 0.
    if (!known || !(s_.SetTagStart >= 0 && s_.SetTagStart <= D)) s_.SetTagStart = 0;
    // Keeps start <= end: a start of 80 with an end of 50 becomes 50 and 80.
    if (s_.SetTagStart > s_.SetTagEnd) std::swap(s_.SetTagStart, s_.SetTagEnd);
}

void ctlDSPlayer::SetSpeed(double value) {
    if (std::isnan(value)) return;
    // The lower limit keeps the rate from rounding to 0. One decimal is kept, so 1.26 becomes 1.3.
    if (value < 0.1) value = 0.1;
    s_.Speed = vb::Round(value, 1);
    s_.StatusBarCurrentMode = 3;
    // With nothing loaded the value is just stored; OpenFile applies it after the next load.
    if (media_ && media_->Loaded()) media_->SetRate(s_.Speed);
    Mark("Speed");
}

void ctlDSPlayer::SetBalance(std::int32_t value) {
    value = std::clamp(value, -10000, 10000);
    s_.Balance = value;
    if (media_ && media_->Loaded()) media_->SetBalance(value);
    Mark("Balance");
}

double ctlDSPlayer::AudioVolume() const {
    // Percent in both cases: the system mixer's level or the player's own, depending on which one
    // is being controlled.
    return s_.ControlSystemVolume ? const_cast<ctlDSPlayer*>(this)->GetSystemVolume() : s_.PlayerVolume;
}

void ctlDSPlayer::SetAudioVolume(double value) {
    if (std::isnan(value)) return;
    value = std::clamp(value, 0.0, 100.0);
    s_.StatusBarCurrentMode = 2;
    if (s_.ControlSystemVolume) {
        if (mixer_) {
            // The range is read anew on each call; if no control is found, the last known range is
            // kept.
            if (auto c = mixer_->MasterControl()) {
                s_.MixerMinimum = c->minimum;
                s_.MixerMaximum = c->maximum;
            }
            if (s_.MixerMaximum != s_.MixerMinimum) {
                const double span = static_cast<double>(s_.MixerMaximum) - s_.MixerMinimum;
                // Maps percent onto the mixer's range: with 0..65535, 50 gives 32767.5, which
                // CLngLng rounds to the even 32768.
                const auto v = vb::CLngLng(value * span / 100 + s_.MixerMinimum);
                mixer_->SetMasterValue(static_cast<std::uint32_t>(std::max<std::int64_t>(0, v)));
            }
        }
        // PlayerVolume is left alone here, so it is still there when system control is switched
        // off.
        s_.ShownVolume = value;
    } else {
        // The level goes straight to the new target, so PlayTick finds nothing to fade.
        if (media_ && media_->Loaded()) SetGraphVolume(vb::CLng(value / 100 * 5000 - 5000));
        s_.PlayerVolume = value;
    }
    Mark("AudioVolume");
}

void ctlDSPlayer::SetControlSystemVolume(bool value) {
    s_.ControlSystemVolume = value;
    // Switches which volume is shown; neither volume is changed by it.
    s_.ShownVolume = value ? GetSystemVolume() : s_.PlayerVolume;
    Mark("ControlSystemVolume");
}

double ctlDSPlayer::GetSystemVolume() {
    if (!mixer_) return 0;
    try {
        if (auto c = mixer_->MasterControl()) {
            s_.MixerMinimum = c->minimum;
            s_.MixerMaximum = c->maximum;
        }
        if (s_.MixerMaximum == s_.MixerMinimum) return 0;  // no volume control was ever found
        const std::int64_t value = mixer_->MasterValue().value_or(0);
        const std::int64_t product = (value - static_cast<std::int64_t>(s_.MixerMinimum)) * 100;
        // The inverse of the mapping in SetAudioVolume: 32768 in 0..65535 gives about 50.0008.
        // Equal limits were ruled out above, so the divisor is not 0.
        return static_cast<double>(product) / (static_cast<double>(s_.MixerMaximum) - s_.MixerMinimum);
    } catch (...) {
        return 0;
    }
}

}  // namespace vyx::controls::player
