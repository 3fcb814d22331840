// What the player asks of its overlay, picture viewer, album art, tag reader
// and subtitle finder. Until those parts are built these keep the contracts
// the player relies on: the overlay stays off while a repaint or a transition
// runs and records what it is asked; the pictures draw nothing; no tag, no
// art, no subtitle.
#include "controls/player/ctl_ds_player.h"

namespace vyx::controls::player {

void ctlDSPlayer::DrawPlaybackOverlay(bool ShowPositionTip) {
    if (s_.FaceRepainting || tmrTimer.Enabled() || !s_.Refresh) return;
    ++overlays_;
    overlayTips_.push_back(ShowPositionTip);
    Cls();
}

// The picture viewer and the album art readers.
bool ctlDSPlayer::PaintAlbumArt(platform::draw::DeviceContext&, int, int) {
    s_.ArtSource.clear();
    return false;
}
void ctlDSPlayer::PaintShownPicture(platform::draw::DeviceContext&, int, int, int, bool) {}
void ctlDSPlayer::PaintBlurredBackdrop(platform::draw::DeviceContext&, int, int, bool) {}

bool ctlDSPlayer::ReadTagInfo(const std::string&, ID3TagInfo&) { return false; }
void ctlDSPlayer::LoadSubtitleToArray() {}

}  // namespace vyx::controls::player
