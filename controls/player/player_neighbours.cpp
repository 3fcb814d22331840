// What the player asks of its face painter, overlay, tag reader and subtitle
// finder. Until those parts are built these
// keep the contracts the player relies on and record what they are asked:
// the repaint honours Refresh, marks the face as being composed, makes a
// face of BackColor the canvas's persistent picture and lets messages run.
#include "controls/player/ctl_ds_player.h"

namespace vyx::controls::player {

void ctlDSPlayer::RedrawPlayer(bool Animate, std::int32_t Transition, bool ImagePanning, bool HideCaption,
                               const std::string& CallerTag) {
    if (!s_.Refresh) return;
    redraws_.push_back({Animate, Transition, ImagePanning, HideCaption, CallerTag});
    auto alive = alive_;
    s_.FaceRepainting = true;
    if (auto* sys = platform::ui::WindowSystem::Current(); sys && UserControl::hWnd()) {
        const auto face = platform::ui::PixelFromColorRef(static_cast<std::uint32_t>(s_.BackColor));
        SetPicture(std::make_shared<platform::ui::Surface>(UserControl::ScaleWidth(), UserControl::ScaleHeight(), face));
        LetMessagesRun();
        if (!*alive) return;
    }
    s_.TransitionMode = -1;
    s_.TransitionAlpha = 255;
    s_.FaceRepainting = false;
}

void ctlDSPlayer::DrawPlaybackOverlay(bool ShowPositionTip) {
    if (s_.FaceRepainting) return;
    ++overlays_;
    overlayTips_.push_back(ShowPositionTip);
    Cls();
}

bool ctlDSPlayer::ReadTagInfo(const std::string&, ID3TagInfo&) { return false; }
void ctlDSPlayer::LoadSubtitleToArray() {}

}  // namespace vyx::controls::player
