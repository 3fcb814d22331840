// The subtitle editor as the tests open it on the current host: made, loaded
// and shown, its preview player a scripted one.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controls/player/ctl_ds_player.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"

namespace vyx::testing {

using MediaScript = std::vector<std::pair<std::string, platform::media::FakeMedia>>;

// Its player knows the media of `script`, read whenever a player is made
// (so `script` lives as long as the editor).
inline frmCreateSubtitle* OpenScriptedEditor(platform::ui::WindowSystem& sys, const MediaScript& script) {
    controls::player::PlayerServices s;
    s.makeMediaPlayer = [&script] {
        auto f = std::make_unique<platform::media::FakeMediaPlayer>();
        for (const auto& [path, m] : script) f->Script(path, m);
        return std::unique_ptr<platform::media::MediaPlayer>(std::move(f));
    };
    frmCreateSubtitle* f = frmCreateSubtitle::Make(s);
    EXPECT_TRUE(f->LoadEditor());
    f->Show();
    sys.DoEvents();
    return f;
}

}  // namespace vyx::testing
