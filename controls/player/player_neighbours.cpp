// What the player asks of its playback overlay. Until the overlay is built
// this keeps its contract: it stays off while a repaint or a transition runs
// and records what it is asked.
#include "controls/player/ctl_ds_player.h"

namespace vyx::controls::player {

void ctlDSPlayer::DrawPlaybackOverlay(bool ShowPositionTip) {
    if (s_.FaceRepainting || tmrTimer.Enabled() || !s_.Refresh) return;
    ++overlays_;
    overlayTips_.push_back(ShowPositionTip);
    Cls();
}


}  // namespace vyx::controls::player
