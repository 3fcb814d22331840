// Creation, show, the host form's unload, and the teardown in its order.
#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"
#include "platform/system/system_info.h"

namespace vyx::controls::player {

// Nothing is created here: each lambda builds its object when it is called, and the constructor
// below calls openMixer itself.
PlayerServices DefaultPlayerServices() {
    PlayerServices s;
    s.makeMediaPlayer = [] { return platform::media::CreateMpvPlayer(); };
    s.openMixer = [] { return platform::audio::OpenSystemMixer(); };
    s.makeCapture = [] { return platform::audio::CreatePulseCapture(); };
    return s;
}

ctlDSPlayer::ctlDSPlayer(PlayerServices services)
    : UserControl("VyxDSPlayer"),
      services_(std::move(services)),
      hook_([this](bool bBefore, bool& bHandled, platform::ui::LResult& lReturn, Hwnd& h,
                   platform::ui::MessageId& m, platform::ui::WParam& w, platform::ui::LParam& l) {
          zSubclass_Proc(bBefore, bHandled, lReturn, h, m, w, l);
      }) {
    tmrPlayTimer.Timer.Connect([this] { PlayTick(); });
    tmrTimer.Timer.Connect([this] { tmrTimer_Timer(); });
    s_.GdiplusStarted = false;
    try {
        // A throw here leaves the control without a mixer instead of failing construction.
        if (services_.openMixer) mixer_ = services_.openMixer();
    } catch (...) {
        mixer_.reset();
    }
    try {
        const auto v = platform::system::WindowsVersion();
        s_.IsWinNT = (v.platformId & 2) != 0;
        // The version is joined as text and parsed back: 5 and 1 give 5.1 and fail the test, 6 and
        // 1 give 6.1 and 10 and 0 give 10, which pass.
        s_.IsWindows7 = vb::Val(std::to_string(v.major) + "." + std::to_string(v.minor)) >= 6.0;
    } catch (...) {
    }
    // The canvas starts with the host's font.
    s_.Font = Ambient().Font;
    tmrTimer.SetInterval(1);
    tmrPlayTimer.SetInterval(1);
    SetModeStyle(3);
    UserControl::SetBackColor(platform::ui::PixelFromColorRef(static_cast<std::uint32_t>(s_.BackColor)));
    SetAutoRedraw(true);
}

// Methods still on the stack hold their own copy of alive_, so clearing the shared flag before the
// release lets them see that the control is gone and return.
ctlDSPlayer::~ctlDSPlayer() {
    *alive_ = false;
    Release();
}

void ctlDSPlayer::InitProperties() { OwnTimers(); }

// The timers run on the control's window once it exists.
void ctlDSPlayer::OwnTimers() {
    tmrTimer.SetOwner(UserControl::hWnd());
    tmrPlayTimer.SetOwner(UserControl::hWnd());
}

void ctlDSPlayer::Show() {
    if (!HostUserMode()) RedrawPlayer(false, 0, false, false, "UserControl_Show");
}

void ctlDSPlayer::ParentUnloading() {
    if (HostUserMode()) DetachAllSubclasses();
}

// The flag is set before any work, so a second call, even one made from a handler during the
// teardown, returns at once. The hooks go first and media_ is dropped after CloseFile.
void ctlDSPlayer::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    try {
        if (HostUserMode()) DetachAllSubclasses();
        mixer_.reset();
        if (s_.Status != StatusClosed) CloseFile();
        s_.Status = StatusClosed;
        // The status is already closed when this last, all-zero report reaches the handlers.
        PlayStatus(0, 0, 0, 0, 0);
        if (s_.WaveCaptureOn) StopWaveCapture();
        tmrPlayTimer.SetEnabled(false);
        media_.reset();
        tmrTimer.SetEnabled(false);
    } catch (...) {
    }
}

}  // namespace vyx::controls::player
