// The main window on a headless host with a private settings folder and a
// product state restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

namespace ui = vyx::platform::ui;

class MainWindowFixture : public ::testing::Test {
protected:
    vyx::testing::TempDir dir;
    ui::HeadlessHost host;
    ui::WindowSystem sys{host};
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scopedDesktop{desktop};
    modMain::ProgramState saved;
    std::string savedConfig;
    // The preview player's backend for the next load (none: the real one).
    std::optional<vyx::controls::player::PlayerServices> players;

    void SetUp() override {
        saved = modMain::Program();
        if (const char* c = std::getenv("VYX_CONFIG_HOME")) savedConfig = c;
        ::setenv("VYX_CONFIG_HOME", dir.file("config").c_str(), 1);
        auto& p = modMain::Program();
        p.SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX_MainWindow_Test");
        p.ProductVariant = modMain::MainVariant;
        p.VariantFeatures.AcceptVideoFiles = true;
        p.VariantFeatures.AboutMenuItem = true;
        p.VariantFeatures.PlayerFeatures = {true, true};
        p.WindowTitle = "VYX";
        p.DisplayName = "VYX";
        p.HasDwmAbove6 = true;
        p.ExitNow = false;
        p.LoadOver = false;
        p.bSearchFileCanceled = true;
        modMsgBoxEx::UseWindowLayerMessageBox();
        // No start chooser over the window unless a test asks for it.
        Store("ShowTip", "否");
    }
    void TearDown() override {
        modMain::Program().ExitNow = true;
        frmMain::Release();
        modMsgBoxEx::SetPlatformMessageBox({});
        modMain::Program() = saved;
        if (savedConfig.empty()) ::unsetenv("VYX_CONFIG_HOME");
        else ::setenv("VYX_CONFIG_HOME", savedConfig.c_str(), 1);
    }
    void Store(const char* k, const char* v) {
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, k, v);
    }
    std::string Stored(const char* k) {
        return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, k, "<none>");
    }
    // A file "clip.avi" the preview player opens as the scripted media, in
    // player style 2; returns its path.
    std::string UseScriptedClip(vyx::platform::media::FakeMedia media) {
        modMain::Program().PlayerStyle = 2;
        const std::string clip = dir.file("clip.avi");
        std::ofstream(clip) << "x";
        vyx::controls::player::PlayerServices s;
        s.makeMediaPlayer = [clip, media] {
            auto m = std::make_unique<vyx::platform::media::FakeMediaPlayer>();
            m->Script(clip, media);
            return std::unique_ptr<vyx::platform::media::MediaPlayer>(std::move(m));
        };
        players = s;
        return clip;
    }
    frmMain* Load() {
        frmMain* f = frmMain::Make();
        f->PrevInstanceFolder = dir.file("sock");
        f->PauseAfterBye = [](std::uint32_t) {};
        if (players) f->PlayerServices = *players;
        f->LoadMain();
        return f;
    }
};

}  // namespace vyx::testing
