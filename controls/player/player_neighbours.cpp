// What the player asks of its face painter, overlay, spectrum capture, tag
// reader, subtitle finder and window hooks. Until those parts are built these
// keep the contracts the player relies on and record what they are asked:
// the repaint honours Refresh, marks the face as being composed, composes a
// face of BackColor with the shown picture and the container's picture in
// FaceDC, makes it the canvas's persistent picture and lets messages run.
#include "controls/player/ctl_ds_player.h"

namespace vyx::controls::player {

void ctlDSPlayer::RedrawPlayer(bool Animate, std::int32_t Transition, bool ImagePanning, bool HideCaption,
                               const std::string& CallerTag) {
    if (!s_.Refresh) return;
    redraws_.push_back({Animate, Transition, ImagePanning, HideCaption, CallerTag});
    auto alive = alive_;
    s_.FaceRepainting = true;
    if (auto* sys = platform::ui::WindowSystem::Current(); sys && UserControl::hWnd()) {
        const auto back = platform::ui::PixelFromColorRef(static_cast<std::uint32_t>(s_.BackColor));
        auto face = std::make_shared<platform::ui::Surface>(UserControl::ScaleWidth(), UserControl::ScaleHeight(), back);
        if (auto* dc = NewFaceDC()) {
            dc->FillRect(platform::draw::Rect{0, 0, face->Width(), face->Height()},
                         platform::draw::Brush::Solid(static_cast<std::uint32_t>(s_.BackColor) & 0xFFFFFF));
            if (s_.TransparentBack) BlendParentBackground(255, nullptr);
            DrawShownPicture(*dc, ImagePanning);
            BlendParentBackground(s_.Transparent, nullptr);
            for (int y = 0; y < face->Height() && y < faceBitmap_->Height(); ++y)
                for (int x = 0; x < face->Width() && x < faceBitmap_->Width(); ++x)
                    face->Set(x, y, faceBitmap_->PixelAt(x, y) | 0xFF000000u);
        }
        SetPicture(std::move(face));
        LetMessagesRun();
        if (!*alive) return;
    }
    s_.TransitionMode = -1;
    s_.TransitionAlpha = 255;
    s_.FaceRepainting = false;
}

void ctlDSPlayer::DrawPlaybackOverlay(bool) {
    if (s_.FaceRepainting) return;
    ++overlays_;
    Cls();
}

bool ctlDSPlayer::StartWaveCapture() { return false; }
void ctlDSPlayer::StopWaveCapture() {}
void ctlDSPlayer::StartWindowHooks() { hooked_ = true; }
void ctlDSPlayer::DetachAllSubclasses() { hooked_ = false; }

}  // namespace vyx::controls::player
