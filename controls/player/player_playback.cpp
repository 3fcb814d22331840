// Opening, playing, pausing and closing media, and the play tick.
//
// Every pump in here may run host handlers that open or close media. Each
// open and close bumps the open generation; a routine that finds it changed
// after a pump or an event stops there, so the state is the one the nested
// call left.
#include <cmath>

#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace {
// Demuxer names for the container an appended extension names.
const char* DemuxerFor(const std::string& ext) {
    static const std::pair<const char*, const char*> rows[] = {
        {"mkv", "matroska"}, {"mka", "matroska"}, {"webm", "matroska"}, {"rm", "rm"},    {"rmvb", "rm"},
        {"ra", "rm"},        {"mp4", "mov"},      {"m4v", "mov"},       {"m4a", "mov"},  {"mov", "mov"},
        {"3gp", "mov"},      {"flv", "flv"},      {"avi", "avi"},       {"mpg", "mpeg"}, {"mpeg", "mpeg"},
        {"vob", "mpeg"},     {"ts", "mpegts"},    {"m2ts", "mpegts"},   {"asf", "asf"},  {"wmv", "asf"},
        {"wma", "asf"},      {"ogg", "ogg"},      {"ogm", "ogg"},       {"mp3", "mp3"},  {"wav", "wav"},
        {"aac", "aac"},      {"ac3", "ac3"},      {"flac", "flac"},     {"dv", "dv"},    {"nut", "nut"},
    };
    // Only the argument is lowered, so the keys in rows must be written in lower case.
    const std::string e = vb::LCase(ext);
    for (auto& [k, v] : rows)
        if (e == k) return v;
    // An unlisted extension gives an empty hint, the same as having no hint.
    return "";
}
}  // namespace

bool ctlDSPlayer::HostUserMode() const { return Ambient().UserMode; }

void ctlDSPlayer::LetMessagesRun() {
    // Handlers run in here may open, close or destroy the player. A caller that goes on to use
    // members must first check its copy of alive_ and the open generation.
    if (auto* sys = platform::ui::WindowSystem::Current()) sys->DoEvents();
}

bool ctlDSPlayer::EnsureBackend() {
    // Made on first need and then kept for later opens. If the factory throws, media_ stays null
    // and the next open tries again.
    if (!media_ && services_.makeMediaPlayer) {
        try {
            media_ = services_.makeMediaPlayer();
        } catch (...) {
            media_.reset();
        }
    }
    // Set on each call, not just at creation, so the window handle in use is the one valid at this
    // open.
    if (media_) media_->SetVideoOwner(UserControl::hWnd(), UserControl::hWnd());
    tmrPlayTimer.SetOwner(UserControl::hWnd());
    return media_ != nullptr;
}

// Gives 0 with nothing loaded, as GraphDuration does, so PlayStatus can be raised without testing
// the backend first.
double ctlDSPlayer::GraphPosition() { return media_ && media_->Loaded() ? media_->Position() : 0; }
double ctlDSPlayer::GraphDuration() { return media_ && media_->Loaded() ? media_->Duration() : 0; }

// Maps percent linearly onto -5000..0: 100 gives 0, 50 gives -2500 and 0 gives -5000.
// SetAudioVolume uses the same formula, and the two must agree or PlayTick would pull the volume
// away again.
double ctlDSPlayer::TargetVolume() const { return s_.PlayerVolume / 100 * 5000 - 5000; }

void ctlDSPlayer::SetGraphVolume(std::int32_t v) {
    // Changes the backend's level but not PlayerVolume, so fades can move it while the user's
    // setting stays as the target.
    if (media_) media_->SetVolume(v);
}

// The appended extension of SuffixChange as a container hint for this open;
// the user's file keeps its name.
std::string ctlDSPlayer::ContainerHint(const std::string& path) const {
    if (s_.SuffixChange.empty()) return "";
    auto parts = vb::Split(s_.SuffixChange, "|");
    if (parts.size() < 2) return "";
    // SuffixChange holds two parts split by "|". The first is compared with a lowered string, so
    // it must be in lower case itself; the second may be in either. When the first matches, a
    // second part of "mkv" gives "matroska".
    if (parts[0] != vb::LCase(const_cast<ctlDSPlayer*>(this)->GetFileString(path, ".", 1))) return "";
    return DemuxerFor(parts[1]);
}

void ctlDSPlayer::ReleaseGraph() {
    // The backend is stopped, not destroyed, so the next open uses it again.
    if (media_) media_->Stop();
    s_.FullScreenRecorded = false;
}

bool ctlDSPlayer::OpenFile(const std::string& path) {
    if (path.empty()) return false;
    auto alive = alive_;
    // A Closed handler may open media again: close until nothing is open.
    for (int i = 0; i < 8 && s_.Status != StatusClosed; ++i) {
        CloseFile();
        if (!*alive) return false;
    }
    // A Closed handler that opens media each time would keep the loop going for ever, so after
    // eight closes the open is given up.
    if (s_.Status != StatusClosed) return false;
    // Takes a number of its own. Any later open or close raises the counter, and superseded() then
    // tells this call to stop. It tests alive first, because openGeneration_ is a member.
    const std::uint64_t gen = ++openGeneration_;
    auto superseded = [&] { return !*alive || gen != openGeneration_; };
    // Status is still closed during the open, so this flag is what lets CloseFile notice an open
    // in progress and abandon it.
    opening_ = true;
    s_.FaceRepainting = true;
    EnsureBackend();
    LetMessagesRun();
    if (superseded()) return false;

    // Reset only after the check above; done earlier or without it, this would wipe the state of
    // an open made by a handler during the pump.
    s_.SubtitleLoaded = false;
    s_.Duration = 0;
    s_.MediaWidth = s_.MediaHeight = 0;
    s_.MediaPixelAspect = 1;
    s_.FramesPerSecond = 0;
    s_.SourceFileName = path;
    s_.Filename = path;
    const std::string hint = ContainerHint(path);

    platform::media::OpenOutcome outcome = platform::media::OpenOutcome::Failed;
    if (media_) {
        // The backend calls this back while it opens. Messages run each time, and a false result
        // reports that the open has been overtaken.
        outcome = media_->Open({path, hint}, [&] {
            LetMessagesRun();
            return !superseded();
        });
    }
    // alive must be tested before opening_ is written, since the player may be gone.
    if (!*alive) return false;
    opening_ = false;
    if (superseded()) return false;  // a handler opened or closed media meanwhile: its state stands

    const bool loaded = outcome == platform::media::OpenOutcome::Loaded;
    if (loaded) {
        media_->SetRate(s_.Speed);
        // CloseFile zeroes PositionStart only when something was open, so a start set while the
        // player was closed takes effect here.
        media_->Seek(s_.PositionStart);
        s_.Duration = media_->Duration();
        const double tpf = media_->AverageTimePerFrame();
        // An average of 0.04 seconds per frame gives 25; 0 means no rate is known and must not be
        // divided by.
        s_.FramesPerSecond = tpf > 0 ? static_cast<float>(1 / tpf) : 0;
        s_.MediaWidth = media_->VideoWidth();
        s_.MediaHeight = media_->VideoHeight();
        s_.MediaPixelAspect = media_->PixelAspect();
    }
    s_.ShownVolume = s_.ControlSystemVolume ? GetSystemVolume() : s_.PlayerVolume;
    if (ReadTagInfo(s_.Filename, s_.TagInfo) && GetID3v2FrameCount() >= 1) id3::ApplyTextFrames(id3Frames_, s_.TagInfo);

    // A local file must have a length, while an address with "://" may report 0, as a live stream
    // can.
    const bool success = loaded && (s_.Duration > 0 || s_.Filename.find("://") != std::string::npos);
    // No width and no height means there is no video picture, so the wave capture for the FFT
    // display may start.
    if (s_.MediaWidth == 0 && s_.MediaHeight == 0 && s_.ShowFFT) s_.WaveCaptureOn = StartWaveCapture();
    if (!success) {
        // With Status still closed, CloseFile would return early and leave the file name and a
        // started wave capture behind. The full close also raises Closed, although Opened was not
        // raised for this file.
        s_.Status = StatusPaused;  // so that the close runs in full
        CloseFile();
        return false;
    }
    if (s_.AllowLoadSubtitle) {
        LoadSubtitleToArray();  // lets messages run every 100 lines
        if (superseded()) return false;
    }

    // Set before the event, so an Opened handler already sees the media as open and can close it
    // in the normal way.
    s_.Status = StatusOpened;
    Opened();
    if (superseded()) return false;
    PlayStatus(GraphPosition(), GraphDuration(), s_.Status, s_.SetTagStart, s_.SetTagEnd);
    if (superseded()) return false;
    CorrectAspect();
    if (superseded()) return false;
    s_.StatusBarCurrentMode = s_.StatusBarDefaultMode;
    media_->SetBalance(s_.Balance);
    // Playback starts silent; PlayTick then raises the volume to its target.
    SetGraphVolume(-5000);
    Repaint(true, 1, "Openfile");
    if (superseded()) return false;
    // Pause may have been set while nothing was open; the media then stays loaded without being
    // run.
    if (s_.Pause) s_.Status = StatusPaused;
    else Play();
    return *alive;
}

void ctlDSPlayer::Play() {
    if (s_.Status != StatusPaused && s_.Status != StatusOpened) return;
    auto alive = alive_;
    const std::uint64_t gen = openGeneration_;
    Repaint(true, 1, "Play");
    // Repaint and the message pump can each reach host code, so both are followed by a check
    // before state is changed.
    if (!*alive || gen != openGeneration_) return;
    LetMessagesRun();
    if (!*alive || gen != openGeneration_ || s_.Status == StatusClosed) return;
    s_.Pause = false;
    s_.Status = StatusPlaying;
    if (media_) media_->Run();
    tmrPlayTimer.SetOwner(UserControl::hWnd());
    // The first tick comes almost at once; PlayTick then chooses the working interval itself.
    tmrPlayTimer.SetInterval(1);
    tmrPlayTimer.SetEnabled(true);
    PlayStatus(GraphPosition(), GraphDuration(), s_.Status, s_.SetTagStart, s_.SetTagEnd);
}

void ctlDSPlayer::SetPause(bool value) {
    // Stored and marked even with nothing open, so that the next OpenFile starts paused.
    s_.Pause = value;
    Mark("Pause");
    if (s_.Status == StatusClosed) return;
    auto alive = alive_;
    if (value) {
        if (s_.VolumeFadeInOut) {
            // With fading on, the timer is left running: PlayTick sees the paused state, steps the
            // volume down to -5000 and then stops the timer. Without fading, both happen here at
            // once.
            SetGraphVolume(vb::CLng(TargetVolume()));
        } else {
            SetGraphVolume(-5000);
            tmrPlayTimer.SetEnabled(false);
        }
        if (media_) media_->Pause();
        s_.Status = StatusPaused;
    } else {
        // With fading on, it starts from -5000 and PlayTick raises it; otherwise it goes straight
        // to the target.
        SetGraphVolume(s_.VolumeFadeInOut ? -5000 : vb::CLng(TargetVolume()));
        if (media_) media_->Run();
        s_.Status = StatusPlaying;
        tmrPlayTimer.SetOwner(UserControl::hWnd());
        tmrPlayTimer.SetInterval(1);
        tmrPlayTimer.SetEnabled(true);
    }
    PlayStatus(GraphPosition(), GraphDuration(), s_.Status, s_.SetTagStart, s_.SetTagEnd);
    if (!*alive) return;
    // Comes last because the player may be gone afterwards; no member is used after it.
    LetMessagesRun();
}

void ctlDSPlayer::CloseFile() {
    // The default picture is dropped on each call, even when nothing is open.
    if (!s_.DefaultImage.empty()) s_.DefaultImage.clear();
    s_.DefaultStdPicture = nullptr;
    if (opening_) {
        // An open is waiting inside a pump: it is abandoned, nothing stays open.
        opening_ = false;
        // Makes superseded() true in the waiting OpenFile, which then returns false as soon as its
        // pump ends.
        ++openGeneration_;
        ReleaseGraph();
        s_.FaceRepainting = false;
        s_.Filename.clear();
        s_.SourceFileName.clear();
    }
    // An abandoned open also leaves here, as its Status is still closed, so neither PlayStatus nor
    // Closed is raised for it.
    if (s_.Status == StatusClosed) return;
    ++openGeneration_;
    auto alive = alive_;
    if (s_.WaveCaptureOn) StopWaveCapture();
    tmrPlayTimer.SetEnabled(false);
    s_.StatusBarCurrentMode = s_.StatusBarDefaultMode;
    s_.Duration = 0;
    s_.MediaWidth = s_.MediaHeight = 0;
    s_.MediaPixelAspect = 1;
    s_.FramesPerSecond = 0;
    s_.Position = s_.PositionStart = s_.PositionEnd = s_.SetTagStart = s_.SetTagEnd = 0;
    s_.SetTagPart = 0;
    s_.SubtitleLoaded = false;
    s_.CurrentSubtitleText.clear();
    s_.SubtitleCues.clear();
    // Must be closed before any event below: a handler that calls CloseFile then returns at once,
    // and one that calls OpenFile can start straight away.
    s_.Status = StatusClosed;
    s_.WaveCaptureOn = false;
    ReleaseGraph();
    s_.Filename.clear();
    s_.SourceFileName.clear();
    s_.VideoRect = {};
    Repaint(true, 1, "Close");
    if (!*alive) return;
    PlayStatus(0, 0, 0, 0, 0);
    if (!*alive) return;
    // Raised after the fields are cleared, since its handler may open new media and nothing after
    // it may reset that state.
    Closed();
    if (!*alive) return;
    LetMessagesRun();
}

void ctlDSPlayer::PlayTick() {
    auto alive = alive_;
    const std::uint64_t gen = openGeneration_;
    const double T = TargetVolume();
    const std::int32_t target = vb::CLng(T);
    std::int32_t V = media_ ? media_->Volume() : -5000;
    // 30 ms while the volume is still moving, otherwise 125 ms with wave capture and 300 ms
    // without.
    const std::uint32_t interval = V != target ? 30 : (s_.WaveCaptureOn ? 125 : 300);
    tmrPlayTimer.SetInterval(interval);
    if (s_.Status == StatusPlaying) {
        // Each step halves the distance to 0: towards a target of 0, -5000 goes to -2500, then
        // -1250. A step may pass the target, and the next tick then sets it exactly: for -4000,
        // -5000 goes to -2500 and then to -4000.
        V = T > V ? vb::CLng(V + std::abs(static_cast<double>(V)) * 0.5) : target;
        SetGraphVolume(V);
    } else if (s_.Status == StatusPaused) {
        // The fade has reached the floor, so the timer has no more work until playback resumes.
        if (V <= -5000) {
            SetGraphVolume(-5000);
            if (media_) media_->Pause();
            tmrPlayTimer.SetEnabled(false);
        } else {
            // The steps grow as the level falls: 0, -2, -8, -26, -80. The + 1 is what gets it away
            // from 0, and the 64-bit sum cannot overflow before it is cut to -5000.
            std::int64_t next = static_cast<std::int64_t>(V) - (std::abs(static_cast<std::int64_t>(V)) + 1) * 2;
            SetGraphVolume(next < -5000 ? -5000 : static_cast<std::int32_t>(next));
        }
    }
    s_.ShownVolume = s_.ControlSystemVolume ? GetSystemVolume() : s_.PlayerVolume;
    // This leaves before the end test as well, so with Refresh off this tick neither repeats nor
    // closes at the end of the media.
    if (!s_.Refresh || (s_.Status != StatusPlaying && s_.Status != StatusPaused)) return;
    DrawPlaybackOverlay(false);
    // Addresses with "://" may have no usable length, so they skip the end test and the PlayStatus
    // event.
    if (s_.Filename.find("://") == std::string::npos) {
        const double P = GraphPosition();
        const double D = GraphDuration();
        // A PositionEnd of 0 means that no end is set, and just the duration counts.
        if (P >= D || (s_.PositionEnd > 0 && P >= s_.PositionEnd)) {
            if (s_.Repeat) {
                if (media_) media_->Seek(s_.PositionStart);
            } else {
                CloseFile();
            }
            // A close has changed the generation and ends the tick here; after a repeat it is
            // unchanged and the tick goes on.
            if (!*alive || gen != openGeneration_) return;
        } else {
            s_.Position = P;
            PlayStatus(P, D, s_.Status, s_.SetTagStart, s_.SetTagEnd);
            if (!*alive || gen != openGeneration_) return;
        }
    }
    // The default mode and mode 1 do not time out.
    if (s_.StatusBarCurrentMode == s_.StatusBarDefaultMode || s_.StatusBarCurrentMode == 1) {
        s_.StatusBarIdleMs = 0;
        return;
    }
    s_.StatusBarIdleMs += static_cast<std::int32_t>(tmrPlayTimer.Interval());
    // The idle time is the sum of tick intervals, compared with a limit in seconds: at 300 ms, a
    // limit of 3 is met on the tenth tick. The 64-bit product keeps large limits from overflowing.
    if (static_cast<std::int64_t>(s_.StatusBarIdleMs) >= static_cast<std::int64_t>(s_.StatusBarAutoRecovery) * 1000) {
        if (!s_.InfoBarString.empty()) s_.InfoBarString.clear();
        SetStatusBarCurrentMode(s_.StatusBarDefaultMode);
        if (!*alive) return;
        Repaint(true, 1, "tmrPlayTimer");
    }
}

}  // namespace vyx::controls::player
