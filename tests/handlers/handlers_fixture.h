// The main window on a headless host with a scripted media backend for its
// preview player, a recording shell and helpers to add tasks.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/tool_locator.h"
#include "platform/media/fake_media_player.h"
#include "platform/system/shell_launcher.h"
#include "tests/mainwindow/main_window_fixture.h"

namespace vyx::testing {

class HandlersFixture : public MainWindowFixture {
protected:
    std::vector<std::pair<std::string, platform::media::FakeMedia>> script;
    std::shared_ptr<platform::system::RecordingShellLauncher> shell =
        std::make_shared<platform::system::RecordingShellLauncher>();
    std::vector<int> pages;  // panel pages asked for, in order

    void SetUp() override {
        MainWindowFixture::SetUp();
        Store("ShowTip", "否");
        auto& p = modMain::Program();
        p.PlayerStyle = 2;
        p.ToolsFolder = dir.file("tools");
        std::filesystem::create_directories(p.ToolsFolder);
        modMain::LoadToolPaths();
        platform::system::SetShellLauncher(shell);
        controls::player::PlayerServices s;
        s.makeMediaPlayer = [this] {
            auto f = std::make_unique<platform::media::FakeMediaPlayer>();
            for (auto& [path, m] : script) f->Script(path, m);
            return std::unique_ptr<platform::media::MediaPlayer>(std::move(f));
        };
        s.openTimeoutMs = 2000;
        players = s;
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        platform::system::SetShellLauncher(nullptr);
    }
    frmMain* Open() {
        frmMain* f = Load();
        f->PanelPageShown = [this](int page) { pages.push_back(page); };
        return f;
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A task row for `path` with the split data `other`; selected.
    static void AddTask(frmMain* f, const std::string& path, const std::string& other = "|||") {
        const auto slash = path.find_last_of('/');
        f->Run->AddToTaskList("", path.substr(slash + 1), "", other, path, false, "", "");
        f->ctlListbox2->SetListIndex(f->ctlListbox2->ListCount() - 1);
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& [text, style] : desktop.messageBoxesShown) out.push_back(text);
        return out;
    }
};

}  // namespace vyx::testing
