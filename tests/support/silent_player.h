// The real libmpv backend for a player under test, without sound output, a
// system mixer or a sound capture (so a test neither plays aloud nor moves the
// machine's volume).
#pragma once

#include "controls/player/ctl_ds_player.h"
#include "platform/media/media_player.h"

namespace vyx::testing {

inline controls::player::PlayerServices SilentMpvPlayerServices() {
    controls::player::PlayerServices s;
    s.makeMediaPlayer = [] {
        platform::media::MpvOptions o;
        o.audioOutput = "null";
        return platform::media::CreateMpvPlayer(o);
    };
    return s;
}

}  // namespace vyx::testing
