// The main window as the tests load and release it: its hand-over socket in
// the test's folder, no pause after the goodbye, and the preview player's
// backend of the test's choice (none: the real one).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "platform/media/fake_media_player.h"

namespace vyx::testing {

inline frmMain* LoadMainWindow(const std::string& folder,
                               const std::optional<controls::player::PlayerServices>& players = std::nullopt) {
    frmMain* f = frmMain::Make();
    f->PrevInstanceFolder = folder + "/sock";
    f->PauseAfterBye = [](std::uint32_t) {};
    if (players) f->PlayerServices = *players;
    f->LoadMain();
    return f;
}

// A preview player whose backend is an empty scripted one.
inline controls::player::PlayerServices FakePlayerServices() {
    controls::player::PlayerServices s;
    s.makeMediaPlayer = [] { return std::make_unique<platform::media::FakeMediaPlayer>(); };
    return s;
}

// Lets the main window close for good and releases it.
inline void ReleaseMainWindow() {
    modMain::Program().ExitNow = true;
    frmMain::Release();
}

}  // namespace vyx::testing
