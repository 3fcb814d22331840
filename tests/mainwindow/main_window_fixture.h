// The main window on a headless host with a private settings folder and a
// product state restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "app/tool_locator.h"
#include "mainwindow/frm_main.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_system.h"
#include "tests/support/headless_desktop_test.h"
#include "tests/support/main_window_load.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

namespace ui = vyx::platform::ui;

class MainWindowFixture : public vyx::testing::HeadlessDesktopTest {
protected:
    std::optional<ProgramStateScope> program;
    // The preview player's backend for the next load (none: the real one).
    std::optional<vyx::controls::player::PlayerServices> players;

    void SetUp() override {
        program.emplace(dir.file("config"), "VYX_MainWindow_Test");
        auto& p = program->State();
        UseMainWindowVariant(p);
        p.VariantFeatures.AboutMenuItem = true;
        p.HasDwmAbove6 = true;
        modMsgBoxEx::UseWindowLayerMessageBox();
        // No start chooser over the window unless a test asks for it.
        Store("ShowTip", "否");
    }
    void TearDown() override {
        ReleaseMainWindow();
        modMsgBoxEx::SetPlatformMessageBox({});
        program.reset();
    }
    void Store(const char* k, const char* v) { program->Store(k, v); }
    std::string Stored(const char* k) { return program->Stored(k); }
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
    frmMain* Load() { return LoadMainWindow(dir.path(), players); }
    // Video tasks on, the tools found through an empty tools folder, no
    // effects; a one-second clip "clip.avi" made, its path ("" when it failed).
    std::string UseVideoClip() {
        auto& p = modMain::Program();
        p.ToolsFolder = dir.file("tools");
        std::filesystem::create_directories(p.ToolsFolder);
        modMain::LoadToolPaths();
        p.VariantFeatures.VideoFeatures = true;
        Store("ShowSystemEffect", "否");
        const std::string clip = dir.file("clip.avi");
        return vyx::testing::MakeClip(clip, {.seconds = 1.0}) ? clip : std::string();
    }

    // `times` quick left clicks of the pointer at `p` of `h`'s client area,
    // as the user makes them: two are a double click.
    void ClickAt(ui::Hwnd h, ui::Point p, int times = 1) {
        const ui::Point at = sys.ClientToScreen(h, p);
        host.Advance(2000);
        for (int i = 0; i < times; ++i) {
            host.Click(at.x, at.y);
            host.Advance(50);
            sys.DoEvents();
        }
    }
    ui::Point CentreOf(ui::Hwnd h) const {
        const ui::Rect r = sys.ClientRect(h);
        return {r.Width() / 2, r.Height() / 2};
    }
    // A point on the task list's first row.
    static ui::Point FirstRow(frmMain* f) { return {60, f->ctlListbox2->ItemHeight() / 2 + 2}; }
};

}  // namespace vyx::testing
